// Condition.h: a test of one character's variable that decides, with the other conditions of
// its dialogue entry, whether the entry may be chosen. The kind is the class; the one kind is
// ConditionEquality. Depends on NodeContent and JsonEntry; reads the Scenario's characters.
#pragma once

#include "engine/core/JsonEntry.h"
#include "engine/scenario/NodeContent.h"

#include <memory>
#include <string>

class Scenario;

class Condition : public NodeContent {
public:
    std::string target;            // character id
    std::string variable;          // variable name
    Scenario* scenario = nullptr;  // not owned; set by create

    // A new condition of the kind that "type" names: only "equality", compared exactly. Any
    // other word, or none ("NO_TYPE"), stops with "invalid condition type".
    static std::unique_ptr<Condition> create(const velk::JsonEntry& json, Scenario* scenario);

    // Whether the condition holds now. The character and the variable must exist; otherwise
    // the program stops. Checked only when evaluated, never at load.
    virtual bool evaluate() const = 0;

protected:
    // "target" and "variable" as text (absent: "NO_TARGET", "NO_VARIABLE").
    explicit Condition(const velk::JsonEntry& json);

    std::string origin;  // the file and the place of the condition's object, for messages
};
