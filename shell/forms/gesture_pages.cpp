/*
 * Builds the tutorial pages by loading a template, then binding its nodes and filling its text
 * nodes with translations.
 */
#include "shell/forms/gesture_pages.h"

#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

namespace {

// The node is bound before its text is set, so the page's template must already be loaded. The
// text is not translated again later.
void show_text(TextNode*& out, const Node& page, const char16_t* name, Properties& store,
               const char16_t* key) {
    require_child(out, page, name);
    out->set_text(store.translate(key));
}

} // namespace

GestureRun::GestureRun(Properties& store) {
    require_template(*this, store, u"GestureRun");
    require_child(image_, *this, u"image");
    show_text(text_, *this, u"text", store, u"GESTURE_TEXT_0");
}

GestureTip::GestureTip(Properties& store) {
    require_template(*this, store, u"GestureTip");
    show_text(text_, *this, u"text", store, u"GESTURE_TEXT_1");
}

GestureMenu::GestureMenu(Properties& store) {
    require_template(*this, store, u"GestureMenu");
    show_text(text1_, *this, u"text1", store, u"GESTURE_TEXT_2_1");
    show_text(text2_, *this, u"text2", store, u"GESTURE_TEXT_2_2");
    require_child(image_, *this, u"image");
}
