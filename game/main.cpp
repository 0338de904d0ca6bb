// main.cpp: the program entry of Tamboro: engine start-up, the content, the game with its
// drum-machine screen and the main loop until the window is asked to close, then shutdown
// in reverse order (game, content, engine) and status 0. Nothing here catches a failure:
// each ends the program as its subsystem says. Depends on the engine core, the axis
// gizmo, the content bootstrap, MY_Game and glibc's mallopt.
#include "engine/core/Log.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"
#include "game/Bootstrap.h"
#include "game/MY_Game.h"

#include <malloc.h>

int main() {
    // Under the software renderer every frame allocates and frees a few MiB (a copy of the
    // drawing state per draw). glibc would give the freed top of the heap back to the
    // system after each frame and fault the same pages in again in the next, which doubled
    // the frame: the heap keeps up to 64 MiB of free top and grows 16 MiB at a time.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    Log::throwOnError = true;
    velk::initialize("Tamboro");
    // Needs the GL context, so no Transform constructor can build it: once, here.
    AxisGizmo::install();
    bootstrapScenario();
    ResourceManager::load();

    Game* game = new MY_Game();
    while (game->isRunning) game->performGameLoop();
    // The scenes hold resources of the content; the content needs the engine's libraries.
    delete game;
    ResourceManager::destruct();
    velk::destruct();
    return 0;
}
