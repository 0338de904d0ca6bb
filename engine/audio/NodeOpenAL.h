// NodeOpenAL.h: base of every OpenAL wrapper; owns the one sound device and context.
// Depends on Node.h, OpenAL and Velk.h. The first wrapper constructed opens the default
// device at 44100 Hz and registers NodeOpenAL::destroyOpenAL as a shutdown hook, so
// velk::destruct closes it.
#pragma once

#include "engine/core/Node.h"

#include <AL/alc.h>

class NodeOpenAL : public virtual Node {
public:
    static ALCdevice* device;
    static ALCcontext* context;
    // Set once the device and context are open and current.
    static bool initialised;
    // Set when opening failed: sound is off and no further attempt is made until the teardown.
    static bool soundOff;

    NodeOpenAL();

    // Opens the default device and a 44100 Hz context with the listener at the origin
    // looking along -z. Idempotent. Without a device or context it writes one line on
    // standard error and leaves sound off: every later AL call is then without effect.
    static void initOpenAL();
    // Destroys the context and closes the device when they are open; a later wrapper
    // would open them again.
    static void destroyOpenAL();
};
