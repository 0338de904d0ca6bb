/*
 * A game with the drum screen as its single scene, under "test", and no splashes.
 */
#include "game/MY_Game.h"

#include "game/MY_Scene.h"

MY_Game::MY_Game() : Game({"test", new MY_Scene(this)}, false) {}
