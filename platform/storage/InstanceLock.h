// One running game per data folder: two would each keep their own copy of the stores read at
// start and overwrite each other's writes. The lock is held while the object lives and goes
// with the process, however it ends.
#pragma once

#include <memory>
#include <string>

namespace ilavi {

class InstanceLock {
public:
    // Takes the lock of the data folder `dataDir` (which exists); nullptr when a running game
    // holds it. A folder where no lock can be made does not stop the game: the lock returned
    // then holds nothing.
    static std::unique_ptr<InstanceLock> acquire(const std::string& dataDir);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int handle) : handle_(handle) {}
    [[maybe_unused]] int handle_ = -1;  // the lock file's descriptor; none in a browser
};

}  // namespace ilavi
