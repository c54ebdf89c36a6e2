// The messaging system's stores as the shell sees them: their display names, and whether one of
// them carries SMS.
#pragma once

#include <string>
#include <vector>

// The display names of all message stores in the order of the store table, each logged as
// "Store name: NAME"; empty when the messaging system is not available. The walk stops at the
// first row without an entry id or the first error, keeping the names found so far.
std::vector<std::u16string> get_message_store_names();

// Whether a store's name contains "SMS" (case-sensitive).
bool has_sms_store();
