// FrameLog.cpp: a library the end-to-end tests preload into the program to note when
// each of its frames begins. The engine reads its clock and then polls the window's
// events once per performed frame, so every call of glfwPollEvents is written, before
// it runs, as one line of CLOCK_MONOTONIC seconds (the test's steady clock) to the file
// named by VELK_FRAMELOG. The program itself is unchanged. Depends on the dynamic
// linker (dlsym) and GLFW's exported glfwPollEvents.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void glfwPollEvents() {
    static void (*const real)() = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glfwPollEvents"));
    static const int file = [] {
        const char* const path = std::getenv("VELK_FRAMELOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (file >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[40];
        const int length =
            std::snprintf(line, sizeof line, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        if (length > 0 && write(file, line, static_cast<size_t>(length)) < 0) {
            // A lost line only shortens the log; the program goes on as it would.
        }
    }
    if (real != nullptr) real();
}
