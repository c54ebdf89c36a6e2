// The record that travels over the model's bus: what happened, as a set of flags (one event may
// carry several), and what the sender hands on with it. It is built on the sender's stack, passed
// to ModelBus::notify and dropped; listeners only read it.
#pragma once

#include "platform/point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The flags of a ModelEvent, by their number.
enum class ModelFlag : std::size_t {
    show_plus_menu = 0,     // the Plus icon was tapped; `point` is where
    resolution_changed = 1, // the new screen size or orientation is in effect
    applets_chosen = 2,     // the applet picker's choice: `kind` and `applet_keys`
    refresh_applets = 3,    // the applet picker, while shown, lists anew
    state_changed = 4,      // device state may have changed: state icons read it again
    tasks_changed = 5,      // the running tasks changed
    contacts_changed = 6,   // the contacts store may have changed
    show_tasks = 7,         // the task icon was tapped; `point` is where
    show_contact = 8,       // a contact icon was tapped: `point` and `contact_id`
    contacts_chosen = 9,    // the contact picker's choice: `kind` and `contact_ids`
    reserved = 10,          // never set
    close_forms = 11,       // every secondary form leaves the stack
    show_profile_menu = 12, // the sound-profile icon was tapped
};

struct ModelEvent {
    static constexpr std::size_t flag_count = 13;

    // An event with no flag set and no payload.
    ModelEvent() = default;
    // An event with the given flags set.
    ModelEvent(std::initializer_list<ModelFlag> set_flags);

    bool has(ModelFlag flag) const { return flags[static_cast<std::size_t>(flag)]; }
    void set(ModelFlag flag) { flags[static_cast<std::size_t>(flag)] = true; }

    std::array<bool, flag_count> flags{};
    // What the keys or ids are: "link", "setting" or "contact".
    std::u16string kind;
    // The screen point of the icon that sent the event.
    Point point;
    std::vector<std::int32_t> contact_ids;
    std::vector<std::u16string> applet_keys;
    std::int32_t contact_id = 0;
};
