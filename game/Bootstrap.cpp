/*
 * Loads the scenario content file and registers it for deletion at exit.
 */
#include "game/Bootstrap.h"

#include "engine/core/ResourceManager.h"
#include "engine/scenario/Scenario.h"

void bootstrapScenario() {
    gameScenario = new Scenario("assets/scenario.json");
    ResourceManager::resources.push_back(gameScenario);
}
