// minimal: the reference for the start-up benchmark: the least a program like Tamboro
// must do before its first frame. It opens the sound device, a window of the given size
// with GLFW's default context, decodes one image into a texture and draws it on a quad
// over the pink that Tamboro clears with, then shows frames until its window is closed.
// It is also the reference for the frame benchmark (bench/frame.sh), so its loop keeps
// time as Tamboro's does: called without pause, it runs a frame (poll, draw, swap) each
// time a 1/60 s step has gathered. Depends on GLFW, GL (immediate mode), OpenAL and
// stb_image.
//   minimal <width> <height> <image>
#include <AL/al.h>
#include <AL/alc.h>
#include <GLFW/glfw3.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: minimal <width> <height> <image>\n");
        return 1;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
    if (context != nullptr) alcMakeContextCurrent(context);
    if (!glfwInit()) return 1;
    GLFWwindow* window = glfwCreateWindow(std::atoi(argv[1]), std::atoi(argv[2]), "Minimal", nullptr, nullptr);
    if (window == nullptr) return 1;
    glfwMakeContextCurrent(window);

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[3], &w, &h, &channels, 4);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glEnable(GL_TEXTURE_2D);

    const double step = 1.0 / 60.0;
    double accumulator = step;  // the first frame runs at once
    double last = glfwGetTime();
    while (!glfwWindowShouldClose(window)) {
        const double now = glfwGetTime();
        accumulator += now - last;
        last = now;
        if (accumulator < step) continue;
        accumulator -= step;
        glfwPollEvents();
        glClearColor(254.f / 255.f, 190.f / 255.f, 223.f / 255.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glTexCoord2f(0.f, 1.f);
        glVertex2f(-0.2f, -0.2f);
        glTexCoord2f(1.f, 1.f);
        glVertex2f(0.2f, -0.2f);
        glTexCoord2f(1.f, 0.f);
        glVertex2f(0.2f, 0.2f);
        glTexCoord2f(0.f, 0.f);
        glVertex2f(-0.2f, 0.2f);
        glEnd();
        glfwSwapBuffers(window);
    }
    glDeleteTextures(1, &texture);
    glfwTerminate();
    alcMakeContextCurrent(nullptr);
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
    return 0;
}
