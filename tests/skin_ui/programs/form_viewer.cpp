// A program of the framework that shows the forms of a skin in full-screen direct drawing: the
// first form at start, and then, by key, form N pushed with its animation (digit N, 1-9; a form
// whose template has the integer "popup" goes on as a popup) or the top form removed with its
// animation (Backspace). Other keys go to the form on top. A form fills itself with its template's
// colour "backdrop", when it has one, under its nodes.
//
// The viewer listens to the forms' nodes: a click of a button is told and steps every progress
// node of its form by a quarter (back to empty after full), except that the button "next" pushes
// the form after its own; a virtual list shows 20 rows of the template "row", row i with its
// progress node "level" at (i + 1) / 20, and a tapped row is told and scrolled to the list's top;
// a change of an edit's text is told.
//
//   form_viewer SKIN FORM...      SKIN is a device path, FORM a template name
//
// Output, one line each: "ready", then "shown NAME" whenever the frames have come to rest with
// NAME on top after a key or a pen press or release (the loop then presents nothing until the
// next input), "press ID" for a button pressed, "click ID" for a button clicked, "row N" for a row
// tapped, "text ID TEXT" for an edit's new text, "missing NAME" for a template the skin lacks (exit
// code 4), "no skin" (exit code 3).
#include "ce/locale/utf8.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/node/button_listener.h"
#include "skin_ui/node/edit_listener.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/list_item.h"
#include "skin_ui/node/list_provider.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/edit_node.h"
#include "skin_ui/nodes/label_edit_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/skin/properties.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

constexpr int list_count = 20;

// Every node below the root, depth first.
void for_each_node(Node& root, const std::function<void(Node&)>& visit) {
    for (std::size_t i = 0; i < root.child_count(); ++i) {
        visit(root.child(i));
        for_each_node(root.child(i), visit);
    }
}

class ViewerForm : public Element {
public:
    ViewerForm(std::string name, std::function<void()> on_tick, std::function<void()> on_input)
        : name_(std::move(name))
        , on_tick_(std::move(on_tick))
        , on_input_(std::move(on_input)) {}

    void load(Properties& properties, const SkinElement& element) override {
        Element::load(properties, element);
        backdrop_ = properties.get_color(element, u"backdrop", Color{0, 0, 0, 0});
        popup_ = properties.get_int(element, u"popup", 0) != 0;
    }
    void draw(const SurfaceView& target, Point offset) override {
        if (backdrop_.alpha != 0) {
            fill_rgba(target, offset, size(), backdrop_.red, backdrop_.green, backdrop_.blue, 255);
        }
        Element::draw(target, offset);
    }
    void tick(double dt) override {
        Element::tick(dt);
        on_tick_();
    }
    bool pointer_button(const PointerEvent& event) override {
        const bool taken = Element::pointer_button(event);
        on_input_();
        return taken;
    }

    const std::string& name() const { return name_; }
    bool popup() const { return popup_; }

private:
    std::string name_;
    std::function<void()> on_tick_;
    std::function<void()> on_input_;
    Color backdrop_{0, 0, 0, 0};
    bool popup_ = false;
};

// A row of the list: the template "row", its "level" showing the row's place.
class ViewerRow : public ListItem {
public:
    void fill(VListNode& list, bool first_time) override {
        ListItem::fill(list, first_time);
        if (auto* level = dynamic_cast<ProgressNode*>(find_child(u"level"))) {
            level->set_level(static_cast<double>(index + 1) / list_count);
        }
    }
};

class Viewer : public ApplicationListener,
               public ButtonListener,
               public EditListener,
               public ListProvider {
public:
    Viewer(Application& application, Properties& properties)
        : application_(application)
        , properties_(properties) {}

    std::vector<std::unique_ptr<ViewerForm>> forms;

    // Becomes the listener of the form's buttons, edits and lists that have none.
    void listen_to(ViewerForm& form) {
        for_each_node(form, [this](Node& node) {
            if (auto* button = dynamic_cast<ButtonNode*>(&node); button && !button->listener()) {
                button->set_listener(this);
            } else if (auto* label_edit = dynamic_cast<LabelEditNode*>(&node)) {
                label_edit->set_listener(this);
            } else if (auto* edit = dynamic_cast<EditNode*>(&node);
                       edit && !edit->edit_listener()) {
                edit->set_edit_listener(this);
            } else if (auto* list = dynamic_cast<VListNode*>(&node)) {
                list->set_provider(this);
                list->refresh(list_count);
            }
        });
    }

    bool on_key(const KeyEvent& event) override {
        const int digit = static_cast<int>(event.code) - static_cast<int>(KeyCode::Digit0);
        const bool digit_key = digit >= 1 && digit <= 9;
        if (!digit_key && event.code != KeyCode::Backspace) {
            reported_ = false;
            return false;
        }
        if (!event.down || !event.first_press) {
            return true;
        }
        if (digit_key && static_cast<std::size_t>(digit) <= forms.size()) {
            push(*forms[static_cast<std::size_t>(digit) - 1]);
        } else if (event.code == KeyCode::Backspace && application_.form_count() > 1) {
            application_.remove_form(application_.form(application_.form_count() - 1), true);
            reported_ = false;
        }
        return true;
    }

    bool on_click(Node& button, const ButtonClick& /*click*/) override {
        say("click " + ce::to_utf8(button.id()));
        ViewerForm* form = form_of(button);
        if (form == nullptr) {
            return true;
        }
        if (button.id() == u"next") {
            for (std::size_t i = 0; i + 1 < forms.size(); ++i) {
                if (forms[i].get() == form) {
                    push(*forms[i + 1]);
                }
            }
            return true;
        }
        for_each_node(*form, [](Node& node) {
            if (auto* progress = dynamic_cast<ProgressNode*>(&node)) {
                const double next = progress->level() + 0.25;
                progress->set_level(next > 1.0 ? 0.0 : next);
            }
        });
        return true;
    }

    bool on_press(Node& button, const ButtonPress& /*press*/) override {
        if (auto* pressed = dynamic_cast<ButtonNode*>(&button); pressed && pressed->pressed()) {
            say("press " + ce::to_utf8(button.id()));
        }
        return false;
    }

    bool on_text_changed(EditNode& node) override {
        say("text " + ce::to_utf8(node.id()) + " " + ce::to_utf8(node.text()));
        reported_ = false;
        return true;
    }

    std::unique_ptr<ListItem> create_item(VListNode& /*list*/, int index) override {
        if (index < 0 || index >= list_count) {
            return nullptr;
        }
        auto row = std::make_unique<ViewerRow>();
        if (!row->load_named(properties_, u"row")) {
            return nullptr;
        }
        return row;
    }
    void on_item_click(VListNode& list, int index) override {
        say("row " + std::to_string(index));
        list.scroll_to(index);
    }

    void input_came() { reported_ = false; }

    // Called from the top form's tick, which comes before each frame's paint.
    void report_rest() {
        if (reported_ || application_.needs_repaint(true) || application_.form_count() == 0) {
            return;
        }
        reported_ = true;
        const auto& top =
            static_cast<const ViewerForm&>(*application_.form(application_.form_count() - 1));
        say("shown " + top.name());
    }

private:
    void push(ViewerForm& form) {
        if (!on_stack(form)) {
            application_.push_form(&form, form.popup(), true);
            reported_ = false;
        }
    }
    ViewerForm* form_of(Node& node) const {
        Node* root = &node;
        while (root->parent() != nullptr) {
            root = root->parent();
        }
        for (const auto& form : forms) {
            if (form.get() == root) {
                return form.get();
            }
        }
        return nullptr;
    }
    bool on_stack(const Element& form) const {
        for (std::size_t i = 0; i < application_.form_count(); ++i) {
            if (application_.form(i) == &form) {
                return true;
            }
        }
        return false;
    }

    Application& application_;
    Properties& properties_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    Application application(u"FormViewer");
    Properties properties;
    Viewer viewer(application, properties);
    application.set_listener(&viewer);
    if (!properties.load_skin(ce::from_utf8(argv[1]), application.game().screen_info())) {
        say("no skin");
        return 3;
    }
    for (int i = 2; i < argc; ++i) {
        auto form = std::make_unique<ViewerForm>(
            argv[i], [&viewer] { viewer.report_rest(); }, [&viewer] { viewer.input_came(); });
        if (!form->load_named(properties, ce::from_utf8(argv[i]))) {
            say(std::string("missing ") + argv[i]);
            return 4;
        }
        viewer.listen_to(*form);
        form->set_visible(false);
        viewer.forms.push_back(std::move(form));
    }
    application.enter_direct_mode(0);
    application.push_form(viewer.forms.front().get(), false, false);
    say("ready");
    const int result = application.run();
    // The forms go before the Application that keeps them on its stack.
    while (application.form_count() > 0) {
        application.remove_form(application.form(application.form_count() - 1), false);
    }
    return result;
}
