// ConditionEquality.h: the condition that a character's variable holds exactly a given text
// (same length, same bytes: case and spaces count). Depends on Condition.
#pragma once

#include "engine/scenario/Condition.h"

class ConditionEquality : public Condition {
public:
    std::string value;  // the text the variable must equal

    // The Condition keys, then "value" as text (absent: "NO_REQUIRED_VALUE").
    explicit ConditionEquality(const velk::JsonEntry& json);

    bool evaluate() const override;
};
