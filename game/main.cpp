// main.cpp: the program entry of Tamboro: engine start-up, then shutdown in reverse order.
// Depends on the engine core and the axis gizmo; the content, the game object and its
// main loop join the order between start-up and shutdown as they arrive.
#include "engine/core/Log.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Velk.h"
#include "engine/graphics/AxisGizmo.h"

int main() {
    Log::throwOnError = true;
    velk::initialize("Tamboro");
    // Needs the GL context, so no Transform constructor can build it: once, here.
    AxisGizmo::install();
    ResourceManager::load();

    ResourceManager::destruct();
    velk::destruct();
    return 0;
}
