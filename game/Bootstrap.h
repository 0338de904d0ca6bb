// Bootstrap.h: creates the program's content, "assets/scenario.json", as the one game
// scenario. Depends on Scenario and ResourceManager; needs the engine started (GL
// context, font library) and opens the sound device through the first sound.
#pragma once

// gameScenario := the content file's Scenario, appended to ResourceManager::resources,
// which deletes it at exit.
void bootstrapScenario();
