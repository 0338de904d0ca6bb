// glcount: a preload library that counts the GL objects a program holds, for the soak
// script. Loaded with LD_PRELOAD into a program that uses GLX; every second it appends
// one line to the file named by GLCOUNT_FILE:
//   <seconds since load> <live textures> <live buffers> <live programs> <draw calls> <texture uploads>
// Live names are those generated (or created) and not yet deleted. GL 1.1 entry points
// are caught by name; later ones by answering glXGetProcAddress(ARB) with a wrapper,
// which is how GLEW reaches them.
#include <GL/gl.h>
#include <GL/glx.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <dlfcn.h>

namespace {

std::mutex lock;
std::set<GLuint> textures;
std::set<GLuint> buffers;
std::set<GLuint> programs;
std::atomic<long> draws{0};
std::atomic<long> uploads{0};

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void added(std::set<GLuint>& live, GLsizei n, const GLuint* names) {
    std::lock_guard<std::mutex> guard(lock);
    for (GLsizei i = 0; i < n; ++i) live.insert(names[i]);
}

void removed(std::set<GLuint>& live, GLsizei n, const GLuint* names) {
    std::lock_guard<std::mutex> guard(lock);
    for (GLsizei i = 0; i < n; ++i) live.erase(names[i]);
}

using GenFn = void (*)(GLsizei, GLuint*);
using DeleteFn = void (*)(GLsizei, const GLuint*);
using CreateProgramFn = GLuint (*)();
using DeleteProgramFn = void (*)(GLuint);
using DrawElementsFn = void (*)(GLenum, GLsizei, GLenum, const void*);
using ProcFn = void (*)();
using GetProcFn = ProcFn (*)(const GLubyte*);

GenFn realGenBuffers = nullptr;
DeleteFn realDeleteBuffers = nullptr;
CreateProgramFn realCreateProgram = nullptr;
DeleteProgramFn realDeleteProgram = nullptr;

void wrapGenBuffers(GLsizei n, GLuint* names) {
    realGenBuffers(n, names);
    added(buffers, n, names);
}
void wrapDeleteBuffers(GLsizei n, const GLuint* names) {
    removed(buffers, n, names);
    realDeleteBuffers(n, names);
}
GLuint wrapCreateProgram() {
    const GLuint name = realCreateProgram();
    if (name != 0) added(programs, 1, &name);
    return name;
}
void wrapDeleteProgram(GLuint name) {
    removed(programs, 1, &name);
    realDeleteProgram(name);
}

// Answers the entry points above with their wrappers, remembering the real ones.
ProcFn wrapped(const GLubyte* name, ProcFn found) {
    const char* n = reinterpret_cast<const char*>(name);
    if (found == nullptr) return found;
    if (std::strcmp(n, "glGenBuffers") == 0 || std::strcmp(n, "glGenBuffersARB") == 0) {
        realGenBuffers = reinterpret_cast<GenFn>(found);
        return reinterpret_cast<ProcFn>(&wrapGenBuffers);
    }
    if (std::strcmp(n, "glDeleteBuffers") == 0 || std::strcmp(n, "glDeleteBuffersARB") == 0) {
        realDeleteBuffers = reinterpret_cast<DeleteFn>(found);
        return reinterpret_cast<ProcFn>(&wrapDeleteBuffers);
    }
    if (std::strcmp(n, "glCreateProgram") == 0) {
        realCreateProgram = reinterpret_cast<CreateProgramFn>(found);
        return reinterpret_cast<ProcFn>(&wrapCreateProgram);
    }
    if (std::strcmp(n, "glDeleteProgram") == 0) {
        realDeleteProgram = reinterpret_cast<DeleteProgramFn>(found);
        return reinterpret_cast<ProcFn>(&wrapDeleteProgram);
    }
    return found;
}

// Writes one line a second while the program runs.
struct Reporter {
    Reporter() {
        const char* path = std::getenv("GLCOUNT_FILE");
        if (path == nullptr) return;
        std::thread([file = std::string(path)] {
            const auto start = std::chrono::steady_clock::now();
            while (true) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                size_t t, b, p;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    t = textures.size();
                    b = buffers.size();
                    p = programs.size();
                }
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (FILE* out = std::fopen(file.c_str(), "a")) {
                    std::fprintf(out, "%.1f %zu %zu %zu %ld %ld\n", seconds, t, b, p, draws.load(), uploads.load());
                    std::fclose(out);
                }
            }
        }).detach();
    }
} reporter;

}  // namespace

extern "C" {

void glGenTextures(GLsizei n, GLuint* names) {
    static const auto next = real<GenFn>("glGenTextures");
    next(n, names);
    added(textures, n, names);
}

void glDeleteTextures(GLsizei n, const GLuint* names) {
    static const auto next = real<DeleteFn>("glDeleteTextures");
    removed(textures, n, names);
    next(n, names);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto next = real<DrawElementsFn>("glDrawElements");
    ++draws;
    next(mode, count, type, indices);
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    using Fn = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static const auto next = real<Fn>("glTexImage2D");
    ++uploads;
    next(target, level, internalFormat, width, height, border, format, type, pixels);
}

ProcFn glXGetProcAddressARB(const GLubyte* name) {
    static const auto next = real<GetProcFn>("glXGetProcAddressARB");
    return wrapped(name, next(name));
}

ProcFn glXGetProcAddress(const GLubyte* name) {
    static const auto next = real<GetProcFn>("glXGetProcAddress");
    return wrapped(name, next(name));
}

}  // extern "C"
