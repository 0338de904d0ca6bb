// DialogueAsk.h: a dialogue entry that asks a question; each answer is a DialogueOption.
// Depends on Dialogue and DialogueOption.
#pragma once

#include "engine/scenario/Dialogue.h"
#include "engine/scenario/DialogueOption.h"

class DialogueAsk : public Dialogue {
public:
    std::vector<std::unique_ptr<DialogueOption>> options;  // owned, file order

    // The Dialogue part, then each element of "options". An "options" that is null, empty,
    // text, a number or a boolean gives a question without answers.
    DialogueAsk(const velk::JsonEntry& json, Scenario* scenario);
    // Deletes the answers from the last to the first, then the Dialogue part.
    ~DialogueAsk() override;
};
