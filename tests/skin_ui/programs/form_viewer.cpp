// A program of the framework that shows the forms of a skin in full-screen direct drawing: the
// first form at start, and then, by key, form N pushed with its animation (digit N, 1-9; a form
// whose template has the integer "popup" goes on as a popup) or the top form removed with its
// animation (Backspace). A form fills itself with its template's colour "backdrop", when it has
// one, under its nodes.
//
//   form_viewer SKIN FORM...      SKIN is a device path, FORM a template name
//
// Output, one line each: "ready", then "shown NAME" whenever the frames have come to rest with
// NAME on top (the loop then presents nothing until the next key), "missing NAME" for a template
// the skin lacks (exit code 4), "no skin" (exit code 3).
#include "ce/locale/utf8.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/application_listener.h"
#include "skin_ui/app/game_base.h"
#include "skin_ui/node/element.h"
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

class ViewerForm : public Element {
public:
    ViewerForm(std::string name, std::function<void()> on_tick)
        : name_(std::move(name))
        , on_tick_(std::move(on_tick)) {}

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

    const std::string& name() const { return name_; }
    bool popup() const { return popup_; }

private:
    std::string name_;
    std::function<void()> on_tick_;
    Color backdrop_{0, 0, 0, 0};
    bool popup_ = false;
};

class Viewer : public ApplicationListener {
public:
    explicit Viewer(Application& application)
        : application_(application) {}

    std::vector<std::unique_ptr<ViewerForm>> forms;

    bool on_key(const KeyEvent& event) override {
        if (!event.down || !event.first_press) {
            return true;
        }
        const int digit = static_cast<int>(event.code) - static_cast<int>(KeyCode::Digit0);
        if (digit >= 1 && digit <= 9 && static_cast<std::size_t>(digit) <= forms.size()) {
            ViewerForm& form = *forms[static_cast<std::size_t>(digit) - 1];
            if (!on_stack(form)) {
                application_.push_form(&form, form.popup(), true);
                reported_ = false;
            }
        } else if (event.code == KeyCode::Backspace && application_.form_count() > 1) {
            application_.remove_form(application_.form(application_.form_count() - 1), true);
            reported_ = false;
        }
        return true;
    }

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
    bool on_stack(const Element& form) const {
        for (std::size_t i = 0; i < application_.form_count(); ++i) {
            if (application_.form(i) == &form) {
                return true;
            }
        }
        return false;
    }

    Application& application_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    Application application(u"FormViewer");
    Viewer viewer(application);
    application.set_listener(&viewer);
    Properties properties;
    if (!properties.load_skin(ce::from_utf8(argv[1]), application.game().screen_info())) {
        say("no skin");
        return 3;
    }
    for (int i = 2; i < argc; ++i) {
        auto form = std::make_unique<ViewerForm>(argv[i], [&viewer] { viewer.report_rest(); });
        if (!form->load_named(properties, ce::from_utf8(argv[i]))) {
            say(std::string("missing ") + argv[i]);
            return 4;
        }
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
