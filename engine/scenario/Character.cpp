/*
 * Builds a character from its object, copying each declared variable into the map as text.
 */
#include "engine/scenario/Character.h"

Character::Character(const velk::JsonEntry& json) : id(json.text("id", "NO_ID")) {
    const velk::JsonEntry declared = json.member("variables");
    for (const std::string& name : declared.memberNames()) variables[name] = declared.member(name).asText();
}
