/*
 * Makes a named conversation the scenario's current one when fired, then resets it.
 */
#include "engine/scenario/TriggerSetConversation.h"

#include "engine/core/Log.h"
#include "engine/scenario/Conversation.h"
#include "engine/scenario/Scenario.h"

TriggerSetConversation::TriggerSetConversation(const velk::JsonEntry& json, Scenario* scenario)
    : Trigger(json, scenario), conversation(json.text("conversation", "NO_NEW_CONVERSATION")) {}

void TriggerSetConversation::trigger() {
    Log::info("New Conversation: " + conversation);
    // Looked up at fire time, so the conversation need only exist when the trigger fires, not when
    // it is built.
    const auto found = scenario->conversations.find(conversation);
    if (found == scenario->conversations.end()) velk::fatal(origin + ": no conversation \"" + conversation + "\"");
    // Assigned before the reset, so the reset runs with this conversation already current.
    scenario->currentConversation = found->second;
    found->second->reset();
}
