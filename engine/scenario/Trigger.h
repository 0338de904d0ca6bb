// Trigger.h: an effect of a dialogue entry or answer on the scenario: setting or appending to
// a character's variable, or making another conversation current. The kind is the class
// (TriggerSetVar, TriggerAddVar, TriggerSetConversation). Depends on NodeContent and
// JsonEntry; acts on the Scenario.
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/NodeContent.h"

#include <memory>
#include <string>
#include <vector>

class Scenario;
class Trigger;

using TriggerList = std::vector<std::unique_ptr<Trigger>>;

class Trigger : public NodeContent {
public:
    Scenario* scenario;  // not owned

    // A new trigger of the kind that "type" names: "setVar", "setConversation" or "addVar",
    // compared exactly. Any other word, or none ("NO_TYPE"), stops with "invalid trigger type".
    static std::unique_ptr<Trigger> create(const velk::JsonEntry& json, Scenario* scenario);
    // The "triggers" list of an entry or answer, built in file order.
    static TriggerList createList(const velk::JsonEntry& owner, Scenario* scenario);

    // Applies the effect. What it names (character, variable, conversation) must exist when
    // it fires; otherwise the program stops and nothing has been changed.
    virtual void trigger() = 0;

protected:
    Trigger(const velk::JsonEntry& json, Scenario* scenario);

    std::string origin;  // the file and the place of the trigger's object, for messages
};

// Fires a list in its order, which is the file's. Each trigger finishes, including the
// conversation reset that a set-conversation causes, before the next one starts: a variable
// that an earlier trigger sets is what that reset's conditions see, and a later trigger acts
// on the conversation the reset left.
void fireTriggers(const TriggerList& triggers);
