// TriggerSetConversation.h: the trigger that makes a conversation the scenario's current
// one and resets it to its first eligible entry. Depends on Trigger; acts on the Scenario's
// conversations.
#pragma once

#include "engine/scenario/Trigger.h"

class TriggerSetConversation : public Trigger {
public:
    std::string conversation;  // conversation id

    // "conversation" as text (absent: "NO_NEW_CONVERSATION").
    TriggerSetConversation(const velk::JsonEntry& json, Scenario* scenario);

    // Making the current conversation current again resets it again. An id that names no
    // conversation stops with the current conversation unchanged.
    void trigger() override;
};
