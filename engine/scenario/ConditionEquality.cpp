/*
 * Tests a character's variable against a fixed text, logging each outcome.
 */
#include "engine/scenario/ConditionEquality.h"

#include "engine/core/Log.h"
#include "engine/scenario/Scenario.h"

ConditionEquality::ConditionEquality(const velk::JsonEntry& json)
    : Condition(json), value(json.text("value", "NO_REQUIRED_VALUE")) {}

// Example: a variable read as "1" against a required "1.0" fails, since texts are compared. Every
// evaluation writes one info line, whether it passes or fails.
bool ConditionEquality::evaluate() const {
    const std::string& current = scenario->variableOf(target, variable, origin);
    const bool holds = current == value;
    Log::info(std::string(holds ? "Condition passed: " : "Condition failed: ") + target + "->" + variable + "(" +
              current + ") == " + value);
    return holds;
}
