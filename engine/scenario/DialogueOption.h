// DialogueOption.h: one answer of a question: its text and the triggers it fires. It keeps
// no scenario of its own; its triggers do. Depends on NodeContent, JsonEntry and Trigger.
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/NodeContent.h"
#include "engine/scenario/Trigger.h"

#include <string>

class DialogueOption : public NodeContent {
public:
    std::string text;
    TriggerList triggers;  // owned, file order

    // "text" as text (absent: empty), then the "triggers".
    DialogueOption(const velk::JsonEntry& json, Scenario* scenario);
    // Deletes the triggers from the last to the first.
    ~DialogueOption() override;

    // Fires the answer's triggers in file order (see fireTriggers).
    void fireTriggers() const;
};
