/*
 * Hands every caller the same counter set for the process's lifetime.
 */
#include "server/StorageCounters.h"

namespace server {

StorageCounters& ProcessStorageCounters() {
    static StorageCounters counters;
    return counters;
}

}  // namespace server
