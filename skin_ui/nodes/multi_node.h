// A node that shows one of its children at a time (its states). It can step through them by
// itself at each state's pace (a movie), and its "button" children step it when the shown one is
// clicked, unless the multinode's own listener takes the click.
//
// The listener hears of every state change through on_press, whose record says whether the user
// caused it; a press on the shown state's button reaches it as on_drag at the press point.
#pragma once

#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/node.h"

#include <string>
#include <vector>

class ButtonNode;

class MultiNode : public Node {
public:
    MultiNode();

    void insert_child(std::unique_ptr<Node> child, std::size_t index,
                      const ChildOrigin* origin) override;
    void remove_child(Node* child, std::size_t index) override;
    void load(Properties& properties, const SkinElement& element) override;
    void tick(double dt) override;

    // Shows the state at index; nothing when it is the current one or there is no such state.
    void set_state(int index, bool by_user);
    // Shows the next state, the first after the last.
    void advance_state(bool by_user);

    void set_listener(ButtonListener* listener) { listener_ = listener; }
    ButtonListener* listener() const { return listener_; }
    int current() const { return current_; }
    int state_count() const { return static_cast<int>(states_.size()); }
    bool movie() const { return movie_; }
    const std::u16string& text() const { return text_; }

private:
    // What the "button" children report to; it knows this multinode.
    class ChildListener : public ButtonListener {
    public:
        explicit ChildListener(MultiNode& owner)
            : owner_(owner) {}
        bool on_click(Node& button, const ButtonClick& click) override;
        bool on_press(Node& button, const ButtonPress& press) override;

    private:
        MultiNode& owner_;
    };

    struct State {
        ButtonNode* button = nullptr; // null for a child that is not a button
        double delay = default_state_delay;
    };
    static constexpr double default_state_delay = -1.0; // the multinode's own delay

    // Each child visible exactly when its position is the current one, the child at `skipped`
    // (one being removed) not counted.
    void show_current(std::size_t skipped);

    ButtonListener* listener_ = nullptr;
    ChildListener child_listener_;
    std::vector<State> states_;
    int current_ = 0;
    double default_delay_ = 1.0;
    bool movie_ = false;
    std::u16string text_;
    double elapsed_ = 0.0;
};
