#include "platform/system/FileSizeLimit.h"

#include <csignal>

namespace ilavi {

void failWritesPastFileSizeLimit() {
#ifdef SIGXFSZ
    // Ignored, the signal leaves the write to fail with EFBIG, which the stores handle.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace ilavi
