// framelog: a library that bench/frame.sh preloads into a GLFW program (Tamboro or the
// minimal program) to time its frames from outside. Both programs poll the window's
// events at the start of a frame and swap the buffers at its end, so each call of
// glfwPollEvents is written, before it runs, as "P <seconds>", and each return of
// glfwSwapBuffers as "S <seconds>" (CLOCK_MONOTONIC), one line each, to the file named by
// VELK_FRAMELOG. Nothing is allocated: the program's heap is what is being measured.
// Depends on the dynamic linker (dlsym) and GLFW's exported functions.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct GLFWwindow;

namespace {

void note(char event) {
    static const int file = [] {
        const char* const path = std::getenv("VELK_FRAMELOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (file < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%c %lld.%09ld\n", event, static_cast<long long>(now.tv_sec),
                                     now.tv_nsec);
    if (length > 0 && write(file, line, static_cast<size_t>(length)) < 0) {
        // A lost line only drops one frame from the figures; the program goes on.
    }
}

}  // namespace

extern "C" void glfwPollEvents() {
    static void (*const real)() = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glfwPollEvents"));
    note('P');
    if (real != nullptr) real();
}

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    static void (*const real)(GLFWwindow*) =
        reinterpret_cast<void (*)(GLFWwindow*)>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    if (real != nullptr) real(window);
    note('S');
}
