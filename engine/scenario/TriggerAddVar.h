// TriggerAddVar.h: the trigger that appends a text to one character's variable. It joins
// texts, it does not add numbers: "1" with "1" appended becomes "11".
// Depends on Trigger; acts on the Scenario's characters.
#pragma once

#include "engine/scenario/Trigger.h"

class TriggerAddVar : public Trigger {
public:
    std::string target;    // character id
    std::string variable;  // variable name
    std::string num;       // the text appended

    // "target", "variable", "num" as text (absent: "NO_TARGET", "NO_VARIABLE", "NO_NUM").
    TriggerAddVar(const velk::JsonEntry& json, Scenario* scenario);

    void trigger() override;
};
