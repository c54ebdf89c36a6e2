#include "shell/forms/about_element_top.h"

#include "platform/paths.h"
#include "platform/program_start.h"
#include "shell/forms/about_container.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/picture/bmp_reader.h"
#include "skin_ui/skin/properties.h"

namespace {

constexpr std::u16string_view portal_key = u"LOGO_URL";
constexpr std::u16string_view maker_key = u"TALO_LOGO_URL";
constexpr std::u16string_view partner_key = u"CORVANE_LOGO_URL";

// The language's picture of that size ("s" or "m"), else the one every language shares; the
// default picture when neither loads.
Picture portal_picture(const std::u16string& language, const std::u16string& size) {
    const std::u16string folder = u"%app_path%/registrator/";
    Picture own = load_565(folder + language + u"_" + size);
    if (!own.is_default()) {
        return own;
    }
    return load_565(folder + size);
}

} // namespace

AboutElementTop::AboutElementTop(AboutContainer& owner)
    : owner_(owner) {
    require_template(*this, owner.store(), u"AboutElementTop");
    require_child(app_, *this, u"app");
    require_child(version_, *this, u"version");
    require_child(portal_, *this, u"portal");
    require_button(portal_button_, *this, u"btn_portal", this);
    require_button(partner_, *this, u"partner", this);
    require_button(maker_button_, *this, u"talo", this);
}

std::u16string AboutElementTop::link_address(std::u16string_view key) const {
    const auto& texts = owner_.store().texts();
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::u16string();
}

void AboutElementTop::fill(VListNode& /*list*/, bool /*first_time*/) {
    Properties& store = owner_.store();
    app_->set_text(owner_.product_name());
    version_->set_text(store.translate(u"Version") + u" " + owner_.version());

    const std::u16string language = get_base_name(store.path());
    const Picture small = portal_picture(language, u"s");
    const Picture medium = portal_picture(language, u"m");
    const bool pictures = !small.is_default() && !medium.is_default();
    if (pictures) {
        portal_->set_picture(store.shift() == 0 ? small : medium);
    }
    // A link whose address the language does not give would open the key's own text: it is not
    // shown at all.
    portal_button_->set_visible(pictures && !link_address(portal_key).empty());
    maker_button_->set_visible(!link_address(maker_key).empty());
    partner_->set_visible(!store.translate(u"skin_COPYRIGHT2", u"").empty() &&
                          !link_address(partner_key).empty());
}

bool AboutElementTop::on_click(Node& button, const ButtonClick& /*click*/) {
    std::u16string_view key;
    if (&button == portal_button_) {
        key = portal_key;
    } else if (&button == maker_button_) {
        key = maker_key;
    } else if (&button == partner_) {
        key = partner_key;
    } else {
        return false;
    }
    // The browser opens web addresses only (open_url refuses other schemes), so a language file
    // cannot make the link start a program.
    const std::u16string address = link_address(key);
    if (!address.empty()) {
        open_url(address);
    }
    return true;
}
