/*
 * Opens one OpenAL device and context that every wrapper shares through static members, and tears
 * them down again. Each wrapper's constructor calls initOpenAL, which does the work only on the
 * first call after start or teardown. A failure sets soundOff so that later constructors stop
 * retrying, and success registers destroyOpenAL with the engine's shutdown.
 */
#include "engine/audio/NodeOpenAL.h"

#include "engine/core/Velk.h"

#include <AL/al.h>

#include <cstdio>

ALCdevice* NodeOpenAL::device = nullptr;
ALCcontext* NodeOpenAL::context = nullptr;
bool NodeOpenAL::initialised = false;
bool NodeOpenAL::soundOff = false;

NodeOpenAL::NodeOpenAL() { initOpenAL(); }

void NodeOpenAL::initOpenAL() {
    // With either flag set, a call returns at once, so each run opens the device or reports a
    // failure only once until destroyOpenAL.
    if (initialised || soundOff) {
        return;
    }
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        std::fprintf(stderr, "sound off: no OpenAL sound device could be opened; running silent\n");
        soundOff = true;
        return;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, 44100, 0};
    context = alcCreateContext(device, attributes);
    // A context that exists but cannot be made current is destroyed along with the device, so no
    // half-open state survives.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        std::fprintf(stderr, "sound off: no OpenAL context could be made on the sound device (ALC error 0x%x); running silent\n",
                     static_cast<unsigned>(alcGetError(device)));
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        soundOff = true;
        return;
    }
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    initialised = true;
    // The engine's shutdown closes what was opened here (the core cannot call up into audio).
    velk::addShutdownHook(&NodeOpenAL::destroyOpenAL);
}

void NodeOpenAL::destroyOpenAL() {
    if (initialised) {
        // A current context is released before it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        initialised = false;
    }
    // This is cleared even when nothing was open, so after a teardown the next wrapper tries the
    // device again.
    soundOff = false;
}
