// Character.h: a person of the content file with named text variables, which conditions
// test and triggers change. Depends on NodeContent and JsonEntry (engine/core).
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/NodeContent.h"

#include <map>
#include <string>

class Character : public NodeContent {
public:
    std::string id;
    // Name to value. Every value is text: a number of the file is kept as it reads ("1",
    // "0.5"), so conditions compare and triggers append texts, never numbers.
    std::map<std::string, std::string> variables;

    // "id" (absent: "NO_ID"), then each member of the "variables" object as text. Absent or
    // null "variables" declare none; any other kind, or a value that has no text, stops.
    explicit Character(const velk::JsonEntry& json);
};
