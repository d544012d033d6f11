// Times a program's start as a person sees it: launches it on the X display in $DISPLAY and
// watches the screen until the program's first picture is on it (a tenth of a percent of the
// screen no longer the empty black it was), then reports that time, when it exited and its peak
// resident memory. The same yardstick serves any program, SDL or not.
//
//   screen_watch [--linger SECONDS] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// --linger: after the first picture, how long to let the program run before ending it (for a
// program that does not exit by itself); without it the program is waited for.
// Prints one line: first_picture_ms=… exit_ms=… peak_rss_kb=… status=…
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int usage() {
    std::fprintf(stderr, "usage: screen_watch [--linger SECONDS] [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}

// The screen, grabbed through shared memory (a few milliseconds for a whole screen).
class ScreenGrab {
public:
    bool open() {
        display_ = XOpenDisplay(nullptr);
        if (!display_ || !XShmQueryExtension(display_)) return false;
        const int s = DefaultScreen(display_);
        root_ = RootWindow(display_, s);
        width_ = DisplayWidth(display_, s);
        height_ = DisplayHeight(display_, s);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, s), static_cast<unsigned>(DefaultDepth(display_, s)),
                                 ZPixmap, nullptr, &shm_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        if (!image_) return false;
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height),
                            IPC_CREAT | 0600);
        if (shm_.shmid < 0) return false;
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        const bool attached = XShmAttach(display_, &shm_);
        XSync(display_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        return attached;
    }
    ~ScreenGrab() {
        if (image_) {
            XShmDetach(display_, &shm_);
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
        }
        if (display_) XCloseDisplay(display_);
    }
    // Every eighth pixel of every eighth row.
    std::vector<std::uint32_t> sample() {
        std::vector<std::uint32_t> out;
        if (!XShmGetImage(display_, root_, image_, 0, 0, AllPlanes)) return out;
        for (int y = 0; y < height_; y += 8) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line);
            for (int x = 0; x < width_; x += 8) out.push_back(row[x] & 0xFFFFFFu);
        }
        return out;
    }

private:
    Display* display_ = nullptr;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
};

}  // namespace

int main(int argc, char** argv) {
    double linger = -1, timeout = 30;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) return usage();
        if (a == "--linger")
            linger = std::atof(argv[++i]);
        else if (a == "--timeout")
            timeout = std::atof(argv[++i]);
        else
            return usage();
    }
    if (i >= argc) return usage();

    ScreenGrab screen;
    if (!screen.open()) {
        std::fprintf(stderr, "screen_watch: no X display with shared memory\n");
        return 1;
    }
    const std::vector<std::uint32_t> empty = screen.sample();
    const std::size_t needed = std::max<std::size_t>(1, empty.size() / 1000);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }
    double shown = -1, exited = -1;
    int status = 0;
    rusage usage{};
    while (true) {
        const double t = nowMs() - start;
        if (shown < 0) {
            const std::vector<std::uint32_t> now = screen.sample();
            std::size_t changed = 0;
            for (std::size_t k = 0; k < now.size() && k < empty.size(); ++k) changed += now[k] != empty[k];
            if (changed >= needed) shown = nowMs() - start;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            exited = nowMs() - start;
            break;
        }
        const bool done = shown >= 0 && linger >= 0 && t > shown + linger * 1000;
        if (done || t > timeout * 1000) {
            kill(child, SIGTERM);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(shown < 0 ? 500 : 5000);
    }
    std::printf("first_picture_ms=%.1f exit_ms=%.1f peak_rss_kb=%ld status=%d\n", shown, exited, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return shown >= 0 ? 0 : 3;
}
