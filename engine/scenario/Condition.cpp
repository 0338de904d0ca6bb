/*
 * Reads the keys common to every condition and makes the one condition kind.
 */
#include "engine/scenario/Condition.h"

#include "engine/scenario/ConditionEquality.h"

Condition::Condition(const velk::JsonEntry& json)
    : target(json.text("target", "NO_TARGET")), variable(json.text("variable", "NO_VARIABLE")), origin(json.origin()) {}

std::unique_ptr<Condition> Condition::create(const velk::JsonEntry& json, Scenario* scenario) {
    const std::string type = json.text("type", "NO_TYPE");
    if (type != "equality") json.fail("type", "\"" + type + "\": invalid condition type");
    // The constructor takes only the object, so the scenario is set afterwards; evaluate reads
    // variables through it.
    std::unique_ptr<Condition> condition = std::make_unique<ConditionEquality>(json);
    condition->scenario = scenario;
    return condition;
}
