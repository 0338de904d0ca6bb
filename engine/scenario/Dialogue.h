// Dialogue.h: one entry of a conversation: a speaker, lines of text, the triggers it can
// fire and the conditions under which it may be chosen. Only its two kinds are made:
// DialogueSay (it says its lines) and DialogueAsk (a question with answers).
// Depends on NodeContent, JsonEntry, Trigger and Condition.
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/Condition.h"
#include "engine/scenario/NodeContent.h"
#include "engine/scenario/Trigger.h"

#include <memory>
#include <string>
#include <vector>

class Scenario;

class Dialogue : public NodeContent {
public:
    std::string speaker;
    std::vector<std::string> text;  // the lines, in file order
    int position = -1;              // the current line; -1: not started
    TriggerList triggers;           // owned, file order
    std::vector<std::unique_ptr<Condition>> conditions;  // owned, file order
    Scenario* scenario;                                  // not owned

    // A DialogueAsk when the object has an "options" member, whatever its value (null
    // included); otherwise a DialogueSay.
    static std::unique_ptr<Dialogue> create(const velk::JsonEntry& json, Scenario* scenario);
    // Deletes the triggers, then the conditions, each from the last to the first.
    ~Dialogue() override;

    // Whether the entry may be chosen: its conditions, evaluated in order up to the first
    // that fails. An entry without conditions always may.
    bool conditionsHold() const;
    // Fires the entry's triggers in file order (see fireTriggers).
    void fireTriggers() const;

protected:
    // In this order: "speaker" (absent: "NO_SPEAKER_DEFINED"), the "text" lines, the
    // "triggers", the "conditions"; so a bad trigger stops before a bad condition.
    Dialogue(const velk::JsonEntry& json, Scenario* scenario);
};

// An entry that only says its lines.
class DialogueSay : public Dialogue {
public:
    DialogueSay(const velk::JsonEntry& json, Scenario* scenario);
};
