// TriggerSetVar.h: the trigger that replaces the text of one character's variable.
// Depends on Trigger; acts on the Scenario's characters.
#pragma once

#include "engine/scenario/Trigger.h"

class TriggerSetVar : public Trigger {
public:
    std::string target;    // character id
    std::string variable;  // variable name
    std::string value;     // the new text

    // "target", "variable", "value" as text (absent: "NO_TARGET", "NO_VARIABLE", "NO_NEW_VALUE").
    TriggerSetVar(const velk::JsonEntry& json, Scenario* scenario);

    void trigger() override;
};
