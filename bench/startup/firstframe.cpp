// firstframe: times a program's start-up to its first drawn frame, as a viewer sees it.
// It starts the program, waits for its window (by title) to be mapped, then reads one
// pixel of the window (its lower-left corner) until it shows the given colour; prints the
// milliseconds from the start and ends the program (whose own output is dropped).
// Depends on Xlib.
//   firstframe <title> <red> <green> <blue> <program> [arguments...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Window findWindow(Display* display, Window from, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, from, &name) && name != nullptr) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, from, &attributes) && attributes.map_state == IsViewable) return from;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) found = findWindow(display, children[i], title);
        if (children != nullptr) XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: firstframe <title> <red> <green> <blue> <program> [arguments...]\n");
        return 2;
    }
    const unsigned long want[3] = {std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                                   std::strtoul(argv[4], nullptr, 10)};
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "firstframe: no display\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's own output is not the measurement.
        freopen("/dev/null", "w", stdout);
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    int result = 1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        const Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
        XWindowAttributes attributes;
        if (window != 0 && XGetWindowAttributes(display, window, &attributes)) {
            XImage* image = XGetImage(display, window, 0, attributes.height - 1, 1, 1, AllPlanes, ZPixmap);
            if (image != nullptr) {
                const unsigned long pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
                const unsigned long seen[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
                if (seen[0] == want[0] && seen[1] == want[1] && seen[2] == want[2]) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    std::printf("%.1f\n", ms);
                    result = 0;
                    break;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return result;
}
