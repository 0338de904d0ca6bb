// MY_Game.h: Tamboro's game object: the drum-machine screen as its one scene, under the
// key "test", and no splash scenes. Depends on Game and MY_Scene.
#pragma once

#include "engine/scenes/Game.h"

class MY_Game : public Game {
public:
    // The screen is built before the Game part (it is the base's argument); its
    // construction only stores this pointer and never calls the game.
    MY_Game();
};
