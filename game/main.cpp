// main.cpp: the program entry of Tamboro: engine start-up, the content, the game with its
// drum-machine screen and the main loop until the window is asked to close, then shutdown
// in reverse order (game, content, engine) and status 0. Nothing here catches a failure:
// each ends the program as its subsystem says. Depends on the engine core, the axis
// gizmo, the content bootstrap and MY_Game.
#include "engine/core/Log.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"
#include "game/Bootstrap.h"
#include "game/MY_Game.h"

int main() {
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
