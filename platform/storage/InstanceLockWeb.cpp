// The browser's form: a page's stores are its origin's, and two tabs of the game share them.
// Nothing guards against a second tab yet; every start takes the lock.
#include "platform/storage/InstanceLock.h"

namespace ilavi {

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::string&) {
    return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
}

InstanceLock::~InstanceLock() = default;

}  // namespace ilavi
