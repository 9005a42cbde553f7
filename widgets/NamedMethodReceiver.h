// Components that answer a method call by name, as screen templates bind them (a toggle's
// listed targets, say). A component ignores names it does not know.
#pragma once
#include <string>
#include <string_view>

class NamedMethodReceiver {
public:
    virtual ~NamedMethodReceiver() = default;
    // argument is null for a call without one.
    virtual void ReceiveNamedCall(std::string_view method, const std::string* argument) = 0;
};
