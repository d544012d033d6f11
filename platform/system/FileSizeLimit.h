// The desktop program under a file-size limit (RLIMIT_FSIZE, set by a shell's ulimit or a
// service manager): a write past it fails as on a full disk, so the stores say so to the
// player, instead of the system ending the game with SIGXFSZ.
#pragma once

namespace ilavi {

// Once, at the start of main(), before any store is written.
void failWritesPastFileSizeLimit();

}  // namespace ilavi
