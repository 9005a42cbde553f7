/*
 * Implements the record's cancel flag and delay lock count, and derives a readable class name for
 * logs.
 */
#include "framework/EventRecords.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

bool EventBase::cancel() {
    if (isCancelable()) canceled = true;
    return canceled;
}

void EventBase::getLock() {
    if (isDelayable()) ++delayLock;
}

void EventBase::releaseLock() {
    if (isDelayable()) --delayLock;
}

std::string EventRecordClassName(const EventBase& record) {
    const char* mangled = typeid(record).name();
    int status = 0;
    // The demangler allocates with malloc, so its text is copied into name before the free; on
    // failure the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // The bare class name, without namespaces.
    int depth = 0;
    for (std::size_t i = name.size(); i-- > 1;) {
        if (name[i] == '>') ++depth;
        else if (name[i] == '<') --depth;
        else if (depth == 0 && name[i] == ':' && name[i - 1] == ':') return name.substr(i + 1);
    }
    return name;
}
