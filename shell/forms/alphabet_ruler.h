// The strip of initials beside the contact picker. It shows as many of the letters as fit its
// touch area, evenly spaced, but a touch maps over the whole letter list: the pen's height in the
// table picks the letter whatever subset is shown. Every press, release and drag that finds a
// letter reaches the listener as a RulerEvent.
#pragma once

#include "skin_ui/node/button_listener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ButtonNode;
class Callback;
class Node;
class Properties;
class TextNode;

// What the ruler hands its listener (as the value of Callback::invoke, the ruler the sender).
struct RulerEvent {
    std::int32_t index = 0;
    std::u16string letter;
    bool shown = false;
    bool cancelled = false;
};

class AlphabetRuler : public ButtonListener {
public:
    struct Hit {
        int index = 0;
        std::u16string letter;
    };

    explicit AlphabetRuler(Callback& listener);
    ~AlphabetRuler() override;
    AlphabetRuler(const AlphabetRuler&) = delete;
    AlphabetRuler& operator=(const AlphabetRuler&) = delete;

    // Takes "ruler_button" (required), "ruler_button2" (optional) and "ruler_table" (required)
    // from the form and measures one letter node; throws zendro::NodeNotFound for a missing one.
    void bind(Node& form, Properties& properties);
    void set_letters(std::vector<std::u16string> letters);
    // Makes as many letter nodes as fit the touch area and gives them their letters.
    void rebuild();
    // The letter under the height y (screen coordinates of the table's parent); nothing when no
    // letter is shown.
    std::optional<Hit> hit(int y) const;

    bool on_click(Node& button, const ButtonClick& click) override;
    bool on_press(Node& button, const ButtonPress& press) override;
    void on_drag(Node& button, ButtonDrag& drag) override;
    void on_height_changed(Node& node, int height) override;

    const std::vector<std::u16string>& letters() const { return letters_; }
    const std::vector<TextNode*>& letter_nodes() const { return letter_nodes_; }
    int letter_height() const { return letter_height_; }

private:
    static constexpr const char16_t* template_name = u"AlphabetRulerText";

    void tell(const Hit& found, bool shown, bool cancelled);

    Callback& listener_;
    Properties* properties_ = nullptr;
    int letter_height_ = 0;
    // The touch area's height the letters were last fitted to. Re-fitting marks the table's sizes
    // stale, and the layout that follows tells the button's height again even when it stayed the
    // same: only a height that differs is fitted to anew.
    int fitted_height_ = -1;
    ButtonNode* button_ = nullptr;
    ButtonNode* second_button_ = nullptr;
    Node* table_ = nullptr;
    // Children of the table, owned by it; deleted by the ruler when they are no longer needed.
    std::vector<TextNode*> letter_nodes_;
    std::vector<std::u16string> letters_;
};
