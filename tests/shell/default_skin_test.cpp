// The built default skin and the language files, as the shell's forms and icons read them: every
// template and named node with its node type, every language key in both languages, and the home
// form drawn at the skin's design size and at twice it.
#include "ce/display/screenshot.h"
#include "model/contact_entry.h"
#include "shell/forms/about_container.h"
#include "shell/forms/form_splash.h"
#include "shell/forms/menu.h"
#include "shell/forms/menu_listener.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/node_type_registration.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/clip_node.h"
#include "skin_ui/nodes/color_fill_node.h"
#include "skin_ui/nodes/edit_node.h"
#include "skin_ui/nodes/htable_node.h"
#include "skin_ui/nodes/image_node.h"
#include "skin_ui/nodes/label_edit_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/rich_text.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/nodes/vtable_node.h"
#include "skin_ui/raster/render_surface.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/skin/language_table.h"
#include "skin_ui/skin/properties.h"
#include "tests/shell/shell_device.h"
#include "tests/shell/skin_shots.h"
#include "tests/support/png_image.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::string_literals;

struct NamedNode {
    const char16_t* form;  // the template
    const char16_t* under; // the node it is looked up from; empty for the template's root
    const char16_t* name;
    const char16_t* type;
};

// The home form's nodes, looked up from where the form looks them up.
const NamedNode home_nodes[] = {
    {u"FormMain", u"", u"page", u"icon_page"},
    {u"FormMain", u"page", u"dot0", u"multinode"},
    {u"FormMain", u"page", u"dot1", u"multinode"},
    {u"FormMain", u"page", u"dot2", u"multinode"},
    {u"FormMain", u"page", u"dot3", u"multinode"},
    {u"FormMain", u"page", u"dot4", u"multinode"},
    {u"FormMain", u"page", u"dot5", u"multinode"},
    {u"FormMain", u"page", u"dot6", u"multinode"},
    {u"FormMain", u"page", u"dot7", u"multinode"},
    {u"FormMain", u"page", u"dot8", u"multinode"},
    {u"FormMain", u"page", u"dot9", u"multinode"},
    {u"FormMain", u"", u"top_buttons", nullptr},
    {u"FormMain", u"top_buttons", u"btnBattery", u"button"},
    {u"FormMain", u"btnBattery", u"battery_normal", u"progress"},
    {u"FormMain", u"btnBattery", u"battery_pressed", u"progress"},
    {u"FormMain", u"top_buttons", u"chkProfiles", u"multinode"},
    {u"FormMain", u"top_buttons", u"btnTime", u"button"},
    {u"FormMain", u"top_buttons", u"btnOperator", u"button"},
    {u"FormMain", u"top_buttons", u"signal_strength_normal", u"progress"},
    {u"FormMain", u"top_buttons", u"signal_strength_pressed", u"progress"},
    {u"FormMain", u"", u"lockpanel", nullptr},
    {u"FormMain", u"lockpanel", u"time", u"text"},
    {u"FormMain", u"lockpanel", u"dayofweek", u"text"},
    {u"FormMain", u"lockpanel", u"monthyear", u"text"},
    {u"FormMain", u"lockpanel", u"slider", u"button"},
    {u"FormMain", u"lockpanel", u"text", u"text"},
    {u"FormMain", u"", u"nodeWiFi", nullptr},
    {u"FormMain", u"", u"nodeBluetooth", nullptr},
    {u"FormMain", u"", u"dragpanel", nullptr},
    {u"FormMain", u"dragpanel", u"btnBack", u"button"},
    {u"FormMain", u"dragpanel", u"dragtext", u"text"},
};

// The task switcher's, the pickers' and the contact card's nodes, and their rows'.
const NamedNode form_nodes[] = {
    {u"FormTask", u"", u"btnBack", u"button"},
    {u"FormTask", u"", u"listTasks", u"vlist"},
    {u"FormTask", u"", u"border", nullptr},
    {u"FormList", u"", u"btnBack", u"button"},
    {u"FormList", u"", u"btnConfirm", u"button"},
    {u"FormList", u"", u"listApps", u"vlist"},
    {u"AppletItem", u"", u"iconnode", u"icon"},
    {u"AppletItem", u"", u"name", u"text"},
    {u"AppletItem", u"", u"checked", nullptr},
    {u"AppletItem", u"", u"image", u"image"},
    {u"AppletItem", u"", u"image0", u"image"},
    {u"AppletItem", u"", u"image1", u"image"},
    {u"AppletItem", u"", u"image2", u"image"},
    {u"AppletItem", u"", u"image3", u"image"},
    {u"AppletItem", u"", u"image4", u"image"},
    {u"AppletItem", u"", u"image5", u"image"},
    {u"AppletItem", u"", u"image6", u"image"},
    {u"AppletItem", u"", u"image7", u"image"},
    {u"AppletItem", u"", u"image8", u"image"},
    {u"FormContactsList", u"", u"list", u"vlist"},
    {u"FormContactsList", u"", u"btnConfirm", u"button"},
    {u"FormContactsList", u"", u"btnBack", u"button"},
    {u"FormContactsList", u"", u"hint", nullptr},
    {u"FormContactsList", u"hint", u"#text", u"text"},
    {u"FormContactsList", u"", u"ruler_button", u"button"},
    {u"FormContactsList", u"", u"ruler_table", u"vtable"},
    {u"ContactItem", u"", u"image", u"image"},
    {u"ContactItem", u"", u"checked", nullptr},
    {u"ContactItem", u"", u"name", u"text"},
    {u"FormContact", u"", u"btnBack", u"button"},
    {u"FormContact", u"", u"List", u"vlist"},
    {u"FormContact", u"", u"photo", u"image"},
    {u"ContactHead", u"", u"firstname", u"text"},
    {u"ContactHead", u"", u"lastname", u"text"},
    {u"ContactHead", u"", u"company", u"text"},
    {u"ContactHead", u"", u"photo", u"image"},
    {u"ContactFieldElement", u"", u"big", u"text"},
    {u"ContactFieldElement", u"", u"small", u"text"},
    {u"ContactFieldElement", u"", u"iconsN", u"multinode"},
    {u"ContactFieldElement", u"", u"iconsP", u"multinode"},
    {u"ContactFieldElement", u"", u"sms", u"button"},
    {u"ContactFieldElement", u"", u"action", u"button"},
};

// The task switcher's six cells, each looked up from the row, then inside it.
std::vector<NamedNode> task_cell_nodes() {
    static const std::u16string cells[] = {u"button0", u"button1", u"button2",
                                           u"button3", u"button4", u"button5"};
    std::vector<NamedNode> nodes;
    for (const std::u16string& cell : cells) {
        nodes.push_back({u"TaskListElement", u"", cell.c_str(), nullptr});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"tasknodebtn", u"button"});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"ptr", nullptr});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"iconnode", u"icon"});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"iphoneWait", nullptr});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"text", u"text"});
        nodes.push_back({u"TaskListElement", cell.c_str(), u"stop", u"button"});
    }
    return nodes;
}

struct IconTemplate {
    const char16_t* form;
    const char16_t* button;
    bool has_delete;
    std::vector<NamedNode> further; // `form` is filled in by the test
};

// The applet icons: the button, its caption "text", the "delete" badge, and the nodes the icon
// class writes, looked up from the button or from the icon's root.
const IconTemplate icon_templates[] = {
    {u"PlusIcon", u"btnPlus", false, {}},
    {u"TaskIcon", u"btnTask", false, {}},
    {u"BatteryIcon",
     u"btnBattery",
     true,
     {{nullptr, u"btnBattery", u"power_progress", u"progress"}}},
    {u"MemoryIcon", u"btnMemory", true, {{nullptr, u"btnMemory", u"phys", u"text"}}},
    {u"PhoneIcon",
     u"btnPhone",
     true,
     {{nullptr, u"", u"indicator", nullptr}, {nullptr, u"indicator", u"text", u"text"}}},
    {u"EmailIcon",
     u"btnEmail",
     true,
     {{nullptr, u"", u"indicator", nullptr}, {nullptr, u"indicator", u"text", u"text"}}},
    {u"SmsIcon",
     u"btnSms",
     true,
     {{nullptr, u"", u"indicator", nullptr}, {nullptr, u"indicator", u"text", u"text"}}},
    {u"CalendarIcon",
     u"btnCalendar",
     true,
     {{nullptr, u"btnCalendar", u"dayofweek", u"text"},
      {nullptr, u"btnCalendar", u"day", u"text"}}},
    {u"ActiveSyncIcon",
     u"btnActiveSync",
     true,
     {{nullptr, u"btnActiveSync", u"indicator", u"multinode"}}},
    {u"ProfileIcon", u"btnProfile", true, {{nullptr, u"btnProfile", u"indicator", u"multinode"}}},
    {u"ClockIcon", u"btnClock", true, {{nullptr, u"btnClock", u"time", u"text"}}},
    {u"CameraIcon", u"btnCamera", true, {}},
    {u"IEIcon", u"btnIE", true, {}},
    // Shortcut and setting icons share this template.
    {u"LinkIcon", u"btnLink", true, {{nullptr, u"btnLink", u"iconnode", u"icon"}}},
    {u"ContactIcon",
     u"btnContact",
     true,
     {{nullptr, u"btnContact", u"image", u"image"}, {nullptr, u"btnContact", u"bad", u"image"}}},
};

// The popup menu, its rows, the About form and the gesture tutorial, looked up as they look them
// up.
const NamedNode menu_nodes[] = {
    {u"Menu", u"", u"panel", u"node"},
    {u"Menu", u"", u"caption", u"text"},
    {u"Menu", u"", u"vlist", u"vlist"},
    {u"MenuElement4Buttons", u"", u"About", u"button"},
    {u"MenuElement4Buttons", u"", u"Help", u"button"},
    {u"MenuElement4Buttons", u"", u"Minimize", u"button"},
    {u"MenuElement4Buttons", u"", u"Exit", u"button"},
    {u"About", u"", u"about_panel", nullptr},
    {u"About", u"about_panel", u"list", u"vlist"},
    {u"About", u"about_panel", u"back", u"button"},
    {u"AboutElementTop", u"", u"app", u"text"},
    {u"AboutElementTop", u"", u"version", u"text"},
    {u"AboutElementTop", u"", u"btn_portal", u"button"},
    {u"AboutElementTop", u"btn_portal", u"portal", u"image"},
    {u"AboutElementTop", u"", u"partner", u"button"},
    {u"AboutElementTop", u"", u"talo", u"button"},
    {u"FormSplash", u"", u"btnBack", u"button"},
    {u"FormSplash", u"", u"listGesture", u"vlist"},
    {u"FormSplash", u"", u"title", u"text"},
    {u"GestureRun", u"", u"image", u"image"},
    {u"GestureRun", u"", u"text", u"text"},
    {u"GestureTip", u"", u"text", u"text"},
    {u"GestureMenu", u"", u"text1", u"text"},
    {u"GestureMenu", u"", u"text2", u"text"},
    {u"GestureMenu", u"", u"image", u"image"},
};

// The menu's text rows: every style an entry may name, and each with "Disabled" appended.
const char16_t* const menu_text_rows[] = {u"MenuElement",        u"MenuElementDisabled",
                                          u"MenuElementRing",    u"MenuElementRingDisabled",
                                          u"MenuElementVibrate", u"MenuElementVibrateDisabled",
                                          u"MenuElementSilent",  u"MenuElementSilentDisabled"};

// Every node the forms and icons look up, with the template it belongs to.
std::vector<NamedNode> all_named_nodes() {
    std::vector<NamedNode> nodes(std::begin(home_nodes), std::end(home_nodes));
    for (const IconTemplate& icon : icon_templates) {
        nodes.push_back({icon.form, u"", icon.button, u"button"});
        nodes.push_back({icon.form, icon.button, u"text", u"text"});
        if (icon.has_delete) {
            nodes.push_back({icon.form, u"", u"delete", nullptr});
        }
        for (NamedNode further : icon.further) {
            further.form = icon.form;
            nodes.push_back(further);
        }
    }
    nodes.insert(nodes.end(), std::begin(form_nodes), std::end(form_nodes));
    nodes.insert(nodes.end(), std::begin(menu_nodes), std::end(menu_nodes));
    const std::vector<NamedNode> cells = task_cell_nodes();
    nodes.insert(nodes.end(), cells.begin(), cells.end());
    for (const char16_t* row : menu_text_rows) {
        nodes.push_back({row, u"", u"#text", u"text"});
        nodes.push_back({row, u"", u"checked", nullptr});
        nodes.push_back({row, u"", u"separator", nullptr});
    }
    return nodes;
}

std::string narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end()); // the names are ASCII
}

// The skin's elements read as written: id, type, children.
struct RawElement {
    std::u16string id;
    std::u16string type;
    std::vector<RawElement> children;
    // Strings named "text", which nodes translate.
    std::vector<std::u16string> texts;
};

RawElement read_element(const Properties& skin, const SkinElement& element) {
    RawElement raw{
        skin.get_string(element, u"id", u""s), skin.get_string(element, u"type", u""s), {}, {}};
    if (const std::u16string text = skin.get_string(element, u"text", u""s); !text.empty()) {
        raw.texts.push_back(text);
    }
    for (int i = 0; i < element.child_count(); ++i) {
        raw.children.push_back(read_element(skin, skin.child_element(element.child_offset(i))));
    }
    return raw;
}

void collect(const RawElement& element, std::u16string_view id,
             std::vector<const RawElement*>& found) {
    for (const RawElement& child : element.children) {
        if (child.id == id) {
            found.push_back(&child);
        }
        collect(child, id, found);
    }
}

// Every descendant with that id.
std::vector<const RawElement*> descendants(const RawElement& element, std::u16string_view id) {
    std::vector<const RawElement*> found;
    collect(element, id, found);
    return found;
}

void all_texts(const RawElement& element, std::vector<std::u16string>& texts) {
    texts.insert(texts.end(), element.texts.begin(), element.texts.end());
    for (const RawElement& child : element.children) {
        all_texts(child, texts);
    }
}

// The built skin and languages in a scratch device.
class DefaultSkinFiles : public testing::Test {
protected:
    DefaultSkinFiles() { shell_test::install_shell_files(device); }

    void load(int width, int height, int dpi) {
        ScreenInfo screen;
        screen.width = screen.client_width = width;
        screen.height = screen.client_height = height;
        screen.orientation = 0;
        screen.dpi = dpi;
        ASSERT_TRUE(skin.load_skin(u"%app_path%/skins/bin/default.skin", screen));
    }

    RawElement raw_template(std::u16string_view name) const {
        const std::optional<SkinElement> element = skin.find_element(name);
        if (!element) {
            ADD_FAILURE() << "no template " << narrow(name);
            return {};
        }
        return read_element(skin, *element);
    }

    test::ScratchDevice device;
    Properties skin;
};

class DefaultSkin : public DefaultSkinFiles {
protected:
    // The framework's own types, as the Application registers them.
    NodeTypeRegistration types[14] = {
        {u"node", &make_node<Node>},
        {u"text", &make_node<TextNode>},
        {u"color", &make_node<ColorFillNode>},
        {u"image", &make_node<ImageNode>},
        {u"edit", &make_node<EditNode>},
        {u"htable", &make_node<HTableNode>},
        {u"vtable", &make_node<VTableNode>},
        {u"button", &make_node<ButtonNode>},
        {u"vlist", &make_node<VListNode>},
        {u"multinode", &make_node<MultiNode>},
        {u"progress", &make_node<ProgressNode>},
        {u"label_edit", &make_node<LabelEditNode>},
        {u"clip", &make_node<ClipNode>},
        {u"richtext", &make_node<RichText>},
    };
    // and the shell's own, as its start registers them
    const ShellNodeTypes shell_node_types;
};

// The shell's forms need an Application, which registers the framework's node types itself.
class DefaultSkinMenus : public DefaultSkinFiles {
protected:
    // The menus, the About form and the tutorial drawn and compared with their golden pictures.
    void draw_forms();
};

TEST_F(DefaultSkin, EveryTemplateHoldsItsNamedNodesOnceWithTheirTypes) {
    load(240, 320, 96);
    std::map<std::u16string, RawElement> forms;
    for (const NamedNode& node : all_named_nodes()) {
        SCOPED_TRACE(narrow(node.form) + " " + narrow(node.under) + "/" + narrow(node.name));
        auto form = forms.find(node.form);
        if (form == forms.end()) {
            form = forms.emplace(node.form, raw_template(node.form)).first;
        }
        const RawElement* under = &form->second;
        if (*node.under != u'\0') {
            const auto parents = descendants(form->second, node.under);
            ASSERT_EQ(parents.size(), 1u);
            under = parents.front();
        }
        // One match only: a second node of the name could be the one a lookup finds.
        const auto found = descendants(*under, node.name);
        ASSERT_EQ(found.size(), 1u);
        if (node.type != nullptr) {
            EXPECT_EQ(narrow(found.front()->type), narrow(node.type));
        }
    }

    // The dots show "another page" and "this page"; the profile states ring, vibrate, silent; the
    // ActiveSync indicator off and on.
    const auto states = [&](std::u16string_view form, std::u16string_view name) {
        return descendants(forms.at(std::u16string(form)), name).front()->children.size();
    };
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        EXPECT_EQ(states(u"FormMain", u"dot"s + digit), 2u);
    }
    EXPECT_EQ(states(u"FormMain", u"chkProfiles"), 3u);
    EXPECT_EQ(states(u"ProfileIcon", u"indicator"), 3u);
    EXPECT_EQ(states(u"ActiveSyncIcon", u"indicator"), 2u);
    // The contact card's glyphs have a state for every card group, 0 to 7.
    EXPECT_EQ(states(u"ContactFieldElement", u"iconsN"), 8u);
    EXPECT_EQ(states(u"ContactFieldElement", u"iconsP"), 8u);

    // A disabled entry cannot be chosen: its row of the four buttons holds no button to tap, and
    // no disabled row shows itself pressed.
    for (const char16_t* button : {u"About", u"Help", u"Minimize", u"Exit"}) {
        EXPECT_TRUE(descendants(raw_template(u"MenuElement4ButtonsDisabled"), button).empty());
    }
    for (const char16_t* row : menu_text_rows) {
        const bool disabled = std::u16string_view(row).ends_with(u"Disabled");
        EXPECT_EQ(descendants(raw_template(row), u"#vlist_pressed").empty(), disabled)
            << narrow(row);
    }

    // The Plus and task icons never hide a badge, so they must not have one.
    for (const char16_t* form : {u"PlusIcon", u"TaskIcon"}) {
        EXPECT_TRUE(descendants(forms.at(form), u"delete").empty()) << narrow(form);
    }
}

TEST_F(DefaultSkin, EveryTemplateBuildsAndItsNodesAreFoundAsTheFormsFindThem) {
    load(480, 640, 192);
    std::map<std::u16string, std::unique_ptr<Element>> built;
    for (const NamedNode& node : all_named_nodes()) {
        SCOPED_TRACE(narrow(node.form) + " " + narrow(node.under) + "/" + narrow(node.name));
        auto& form = built[node.form];
        if (!form) {
            form = std::make_unique<Element>();
            ASSERT_TRUE(form->load_named(skin, node.form));
        }
        const Node* under = *node.under == u'\0' ? form.get() : form->find_child(node.under);
        ASSERT_NE(under, nullptr);
        const Node* found = under->find_child(node.name);
        ASSERT_NE(found, nullptr);
        const std::u16string_view type = node.type ? node.type : u"";
        if (type == u"button") {
            EXPECT_NE(dynamic_cast<const ButtonNode*>(found), nullptr);
        } else if (type == u"multinode") {
            EXPECT_NE(dynamic_cast<const MultiNode*>(found), nullptr);
        } else if (type == u"progress") {
            EXPECT_NE(dynamic_cast<const ProgressNode*>(found), nullptr);
            // A bar needs its line to show a level.
            EXPECT_NE(found->find_child(u"#line"), nullptr);
        } else if (type == u"text") {
            EXPECT_NE(dynamic_cast<const TextNode*>(found), nullptr);
        } else if (type == u"image") {
            EXPECT_NE(dynamic_cast<const ImageNode*>(found), nullptr);
        } else if (type == u"vlist") {
            EXPECT_NE(dynamic_cast<const VListNode*>(found), nullptr);
        }
    }
    // Every picture file of the skin loaded: none is the 1 x 1 stand-in for missing art.
    ASSERT_FALSE(skin.pictures().empty());
    for (const Picture& picture : skin.pictures()) {
        EXPECT_FALSE(picture.is_default());
        EXPECT_GT(picture.bitmap->size().x, 1);
    }
}

// The language keys that the shell's start-up, home form, lock screen and icons translate.
const char16_t* const shell_keys[] = {
    u"NoSkins",       u"SLIDE_TO_UNLOCK", u"FIRST_DRAG_TEXT", u"NoService",     u"Menu",
    u"Running",       u"Battery",         u"Memory",          u"Phone",         u"Email",
    u"Sms",           u"ActiveSync",      u"Profile",         u"Clock",         u"DAY_OF_WEEK_0",
    u"DAY_OF_WEEK_1", u"DAY_OF_WEEK_2",   u"DAY_OF_WEEK_3",   u"DAY_OF_WEEK_4", u"DAY_OF_WEEK_5",
    u"DAY_OF_WEEK_6", u"Camera",
};

// The keys that the menus (the command words and the skin choice's rows), the About form and the
// gesture tutorial translate.
const char16_t* const form_keys[] = {
    u"PlusMenu",
    u"ProfileMenu",
    u"Applications",
    u"Settings",
    u"Contacts",
    u"Language",
    u"Skin",
    u"Skin#default",
    u"Cancel",
    u"ProfileRing",
    u"ProfileVibrate",
    u"ProfileSilent",
    u"About",
    u"Help",
    u"Minimize",
    u"Exit",
    u"skin_ProgramName",
    u"Version",
    u"GESTURE_TITLE",
    u"GESTURE_TEXT_0",
    u"GESTURE_TEXT_1",
    u"GESTURE_TEXT_2_1",
    u"GESTURE_TEXT_2_2",
};

// The About form's partner line, which only a language with a partner gives: without it the
// partner's link is hidden.
constexpr std::u16string_view partner_key = u"skin_COPYRIGHT2";

// Names that read the same in Russian.
const char16_t* const same_in_every_language[] = {u"Sms", u"ActiveSync", u"skin_ProgramName"};

bool has_cyrillic(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c >= 0x0400 && c <= 0x04FF) {
            return true;
        }
    }
    return false;
}

TEST_F(DefaultSkin, BothLanguagesHoldEveryKeyTheShellAndTheSkinTranslate) {
    load(240, 320, 96);
    std::vector<std::u16string> keys(std::begin(shell_keys), std::end(shell_keys));
    keys.insert(keys.end(), std::begin(form_keys), std::end(form_keys));
    const std::size_t shell_key_count = keys.size();
    for (const char16_t* form : {u"FormMain",
                                 u"PlusIcon",
                                 u"TaskIcon",
                                 u"BatteryIcon",
                                 u"MemoryIcon",
                                 u"PhoneIcon",
                                 u"EmailIcon",
                                 u"SmsIcon",
                                 u"ActiveSyncIcon",
                                 u"ProfileIcon",
                                 u"ClockIcon",
                                 u"Menu",
                                 u"MenuElement4Buttons",
                                 u"MenuElement4ButtonsDisabled",
                                 u"About",
                                 u"AboutElementTop",
                                 u"FormSplash",
                                 u"GestureRun",
                                 u"GestureTip",
                                 u"GestureMenu",
                                 u"FormTask",
                                 u"TaskListElement",
                                 u"FormList",
                                 u"AppletItem",
                                 u"FormContactsList",
                                 u"ContactItem",
                                 u"FormContact",
                                 u"ContactHead",
                                 u"ContactFieldElement"}) {
        all_texts(raw_template(form), keys);
    }
    // The contact card names each entry's field in the language.
    for (std::int32_t field = 0; field < ContactEntry::field_count; ++field) {
        keys.push_back(ContactEntry(field, u"").field_name());
    }
    ASSERT_GT(keys.size(), shell_key_count); // the skin's own texts were found

    LanguageTable english;
    LanguageTable russian;
    ASSERT_TRUE(english.load(u"%app_path%/english.lng"));
    ASSERT_TRUE(russian.load(u"%app_path%/russian.lng"));
    const std::u16string missing = u"\uFFFF";
    for (const std::u16string& key : keys) {
        SCOPED_TRACE(narrow(key));
        if (key == partner_key) {
            continue;
        }
        const std::u16string in_english = english.translate(key, missing);
        const std::u16string in_russian = russian.translate(key, missing);
        EXPECT_NE(in_english, missing);
        ASSERT_NE(in_russian, missing);
        EXPECT_FALSE(in_russian.empty());
        if (std::find(std::begin(same_in_every_language), std::end(same_in_every_language), key) ==
            std::end(same_in_every_language)) {
            EXPECT_TRUE(has_cyrillic(in_russian));
        }
    }
    // The About form's links open their language's text in the browser: when a language gives
    // one, it is a web address. Neither language has a partner.
    for (const LanguageTable* language : {&english, &russian}) {
        EXPECT_EQ(language->translate(partner_key, u""), u"");
        for (const char16_t* key : {u"LOGO_URL", u"TALO_LOGO_URL", u"CORVANE_LOGO_URL"}) {
            const std::u16string address = language->translate(key, u"");
            EXPECT_TRUE(address.empty() || address.starts_with(u"http://") ||
                        address.starts_with(u"https://"))
                << narrow(key);
        }
    }

    // Seven different weekday names in each language.
    for (const LanguageTable* language : {&english, &russian}) {
        std::set<std::u16string> days;
        for (char16_t digit = u'0'; digit <= u'6'; ++digit) {
            days.insert(language->translate(u"DAY_OF_WEEK_"s + digit));
        }
        EXPECT_EQ(days.size(), 7u);
    }
}

enum class View { home, hint, locked };

// The home form as its load leaves it, with the drag hint shown, or locked; at home with some
// icons in the page's grid as the icon page places them (cells of a quarter of the page's width
// and height).
class HomeScreen {
public:
    HomeScreen(Properties& skin, Point size, View shown)
        : surface_(size) {
        const bool locked = shown == View::locked;
        EXPECT_TRUE(form_.load_named(skin, u"FormMain"));
        for (const char16_t* hidden : {u"lockpanel", u"top_buttons", u"dragpanel"}) {
            form_.find_child(hidden)->set_visible(false);
        }
        if (locked) {
            form_.find_child(u"lockpanel")->set_visible(true);
            form_.find_child(u"top_buttons")->set_visible(true);
            text(u"time", u"12:45");
            text(u"dayofweek", u"Thursday");
            text(u"monthyear", u"31 December 2026");
            static_cast<ButtonNode*>(form_.find_child(u"btnTime"))->set_text(u"12:45");
            static_cast<ButtonNode*>(form_.find_child(u"btnOperator"))->set_text(u"Hearth Mobile");
            for (const char16_t* level : {u"battery_normal", u"signal_strength_normal"}) {
                static_cast<ProgressNode*>(form_.find_child(level))->set_level(0.6);
            }
        }
        hint_ = shown == View::hint;
        form_.set_horizontal(0, size.x);
        form_.set_vertical(0, size.y);
        if (!locked) {
            add_icons(skin);
            form_.set_horizontal(0, size.x); // the dots changed
            form_.set_vertical(0, size.y);
        }
    }

    // A popup form drawn over the home screen as it was last drawn.
    const ce::Surface& draw_over(Node& popup) {
        popup.paint(SurfaceView(*surface_.surface()), popup.position());
        return *surface_.surface();
    }

    // The icons are drawn over the form, as the page draws them, and the hint over both.
    const ce::Surface& draw() {
        const SurfaceView view(*surface_.surface());
        form_.paint(view, {0, 0});
        const Node& page = *form_.find_child(u"page");
        const Point cell{page.size().x / 4, page.size().y / 4};
        for (std::size_t i = 0; i < icons_.size(); ++i) {
            const Point at{page.position().x + cell.x * static_cast<int>(i % 4),
                           page.position().y + cell.y * static_cast<int>(i / 4)};
            icons_[i]->paint(view, at);
        }
        if (hint_) {
            Node& hint = *form_.find_child(u"dragpanel");
            hint.set_visible(true);
            hint.paint(view, hint.position());
        }
        return *surface_.surface();
    }

private:
    void text(const char16_t* name, std::u16string_view value) {
        static_cast<TextNode*>(form_.find_child(name))->set_text(value);
    }

    void add_icons(Properties& skin) {
        const Node& page = *form_.find_child(u"page");
        const Point cell{page.size().x / 4, page.size().y / 4};
        for (const char16_t* name :
             {u"PlusIcon", u"PhoneIcon", u"SmsIcon", u"TaskIcon", u"EmailIcon", u"BatteryIcon",
              u"ProfileIcon", u"ClockIcon", u"MemoryIcon", u"CalendarIcon", u"ActiveSyncIcon",
              u"CameraIcon", u"IEIcon", u"LinkIcon", u"ContactIcon"}) {
            auto icon = std::make_unique<Element>();
            EXPECT_TRUE(icon->load_named(skin, name));
            icons_.push_back(std::move(icon));
        }
        // Two pages, the first shown, as the icon page marks them.
        for (int i = 0; i < 10; ++i) {
            form_.find_child(u"dot" + std::u16string(1, static_cast<char16_t>(u'0' + i)))
                ->set_visible(i < 2);
        }
        static_cast<MultiNode*>(form_.find_child(u"dot0"))->set_state(1, false);
        // What the icons write into their nodes.
        const auto in = [&](std::size_t icon, const char16_t* name) {
            return icons_[icon]->find_child(name);
        };
        static_cast<TextNode*>(in(2, u"indicator")->find_child(u"text"))->set_text(u"3");
        in(1, u"indicator")->set_visible(false);
        in(4, u"indicator")->set_visible(false);
        static_cast<ProgressNode*>(in(5, u"power_progress"))->set_level(0.7);
        static_cast<TextNode*>(in(7, u"time"))->set_text(u"12:45");
        static_cast<TextNode*>(in(8, u"phys"))->set_text(u"42%");
        static_cast<TextNode*>(in(9, u"dayofweek"))->set_text(u"Thu");
        static_cast<TextNode*>(in(9, u"day"))->set_text(u"31");
        static_cast<TextNode*>(in(9, u"text"))->set_text(u"Calendar");
        static_cast<TextNode*>(in(11, u"text"))->set_text(u"Camera");
        static_cast<TextNode*>(in(12, u"text"))->set_text(u"Internet Explorer");
        static_cast<TextNode*>(in(13, u"text"))->set_text(u"Word Mobile");
        static_cast<TextNode*>(in(14, u"text"))->set_text(u"Anna Berg");
        in(14, u"bad")->set_visible(false);
        // Out of edit mode the badges are hidden; the camera shows its badge as in edit mode.
        for (std::size_t i = 0; i < icons_.size(); ++i) {
            if (Node* badge = in(i, u"delete"); badge && i != 11) {
                badge->set_visible(false);
            }
        }
        for (const auto& icon : icons_) {
            icon->set_horizontal(0, cell.x);
            icon->set_vertical(0, cell.y);
        }
    }

    Element form_;
    bool hint_ = false;
    std::vector<std::unique_ptr<Element>> icons_;
    RenderSurface surface_;
};

using skin_shots::expect_golden;
using skin_shots::key_pixels;

TEST_F(DefaultSkin, TheHomeFormDrawsAsItsGoldenPicturesAtItsDesignSizeAndAtTwiceIt) {
    // One font file for every face, so that the texts draw the same on every machine.
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    struct Screen {
        int width, height, dpi;
        const char* name;
    };
    for (const Screen screen :
         {Screen{240, 320, 96, "240x320"}, Screen{480, 640, 192, "480x640"}}) {
        SCOPED_TRACE(screen.name);
        // The device's screen, whose dpi sizes the system's icons.
        const test::ScopedEnv device_screen{"CE_SCREEN", std::to_string(screen.width) + "x" +
                                                             std::to_string(screen.height) + "@" +
                                                             std::to_string(screen.dpi)};
        load(screen.width, screen.height, screen.dpi);
        ASSERT_TRUE(skin.load(u"%app_path%/english.lng"));
        for (const auto& [shown, view_name] :
             {std::pair{View::home, "home-"}, {View::hint, "hint-"}, {View::locked, "locked-"}}) {
            HomeScreen home(skin, {screen.width, screen.height}, shown);
            const ce::Surface& frame = home.draw();
            const std::string name = view_name + std::string(screen.name);
            skin_shots::keep(frame, name);
            // Transparent art drawn without its key would show the key colour.
            EXPECT_EQ(key_pixels(frame), 0u) << name;
            expect_golden(frame, name);
        }
    }
}

// Entries as the home form gives them for the Plus and profile menus, and a language list with
// the current language ticked, one that cannot be chosen, and Cancel set apart.
class ShotMenuListener : public MenuListener {
public:
    void on_menu(Menu& /*owner*/, const std::u16string& command, std::u16string& /*caption*/,
                 std::vector<MenuEntry>& entries) override {
        const auto add = [&](const char16_t* word, const char16_t* style = u"") {
            entries.emplace_back(word, u"");
            entries.back().style = style;
            return &entries.back();
        };
        if (command == u"PlusMenu") {
            add(u"Magic4Buttons", u"MenuElement4Buttons");
            for (const char16_t* word :
                 {u"Applications", u"Settings", u"Contacts", u"Language", u"Skin", u"Cancel"}) {
                add(word);
            }
        } else if (command == u"ProfileMenu") {
            add(u"ProfileRing", u"MenuElementRing");
            add(u"ProfileVibrate", u"MenuElementVibrate")->checked = true;
            add(u"ProfileSilent", u"MenuElementSilent");
            add(u"Cancel");
        } else if (command == u"Language") {
            entries.emplace_back(u"Language#english", u"english");
            entries.back().checked = true;
            entries.emplace_back(u"Language#russian", u"russian");
            entries.emplace_back(u"Language#suomi", u"suomi");
            entries.back().enabled = false;
            add(u"Cancel")->separator = true;
        }
    }
};

// A language that gives every link of the About form, with the portal pictures it names.
void install_linked_language(const test::ScratchDevice& device) {
    const std::filesystem::path folder = device.host("Program Files/Hearthpane");
    std::ofstream(folder / "linked.lng")
        << "skin_ProgramName=Hearthpane\nVersion=Version\nAbout=About\nBack=Back\n"
           "skin_COPYRIGHT2=With the Corvane portal\nLOGO_URL=https://portal.example/\n"
           "TALO_LOGO_URL=https://talo.example/\nCORVANE_LOGO_URL=https://corvane.example/\n";
    std::filesystem::create_directories(folder / "registrator");
    test::write_bmp(folder / "registrator/linked_s.bmp", 120, 40, 0x3a7f);
    test::write_bmp(folder / "registrator/linked_m.bmp", 240, 80, 0x3a7f);
}

// Runs the body, turning the skin tree's errors into failures that name what was missing.
void expect_no_skin_error(const std::function<void()>& body) {
    try {
        body();
    } catch (const zendro::NodeNotFound& missing) {
        ADD_FAILURE() << "no node " << narrow(missing.child_name) << " under "
                      << narrow(missing.parent_id);
    } catch (const zendro::NodeNotFoundInSkin& missing) {
        ADD_FAILURE() << "no template " << narrow(missing.template_name);
    } catch (const zendro::NodeNotRegistered& missing) {
        ADD_FAILURE() << "no node type " << narrow(missing.type_name);
    }
}

TEST_F(DefaultSkinMenus, TheMenusTheAboutFormAndTheTutorialDrawAsTheirGoldenPictures) {
    expect_no_skin_error([&] { draw_forms(); });
}

void DefaultSkinMenus::draw_forms() {
    test::ScopedEnv font{"CE_FONT_FILE", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const test::ScopedEnv display{"CE_DISPLAY", "headless"};
    install_linked_language(device);
    struct Screen {
        int width, height, dpi;
        const char* name;
    };
    for (const Screen screen :
         {Screen{240, 320, 96, "240x320"}, Screen{480, 640, 192, "480x640"}}) {
        SCOPED_TRACE(screen.name);
        const Point size{screen.width, screen.height};
        const test::ScopedEnv device_screen{"CE_SCREEN", std::to_string(screen.width) + "x" +
                                                             std::to_string(screen.height) + "@" +
                                                             std::to_string(screen.dpi)};
        load(screen.width, screen.height, screen.dpi);
        ASSERT_TRUE(skin.load(u"%app_path%/english.lng"));
        Application application(u"Hearthpane");
        const ShellNodeTypes shell_node_types;
        application.enter_direct_mode(0);
        const auto settle = [&] {
            for (int i = 0; i < 60; ++i) {
                application.tick(0.05);
            }
        };
        const auto check = [&](const ce::Surface& frame, const std::string& view) {
            const std::string name = view + "-" + screen.name;
            skin_shots::keep(frame, name);
            EXPECT_EQ(key_pixels(frame), 0u) << name;
            expect_golden(frame, name);
        };

        // The menus, over the home screen.
        ShotMenuListener listener;
        for (const auto& [command, then, view] : {std::tuple{u"PlusMenu", u"", "menu-plus"},
                                                  {u"PlusMenu", u"Language", "menu-language"},
                                                  {u"ProfileMenu", u"", "menu-profile"}}) {
            SCOPED_TRACE(view);
            Menu menu(skin, &listener, u"Menu", u"MenuElement");
            menu.open(command, u"", true);
            if (*then != u'\0') {
                menu.open(then, u"", false);
            }
            settle();
            // A list opened from the menu replaces its rows in place.
            EXPECT_EQ(application.form_count(), 1u);
            HomeScreen home(skin, size, View::home);
            home.draw();
            check(home.draw_over(menu), view);
            application.remove_form(&menu, false);
        }

        // The About form, in English and in a language that gives every link.
        {
            AboutContainer about(skin, u"1.0");
            application.push_form(&about, false, true);
            settle();
            RenderSurface surface(size);
            about.paint(SurfaceView(*surface.surface()), about.position());
            check(*surface.surface(), "about");

            EXPECT_TRUE(skin.load(u"%app_path%/linked.lng"));
            skin.send_reload_skin();
            settle();
            about.paint(SurfaceView(*surface.surface()), about.position());
            check(*surface.surface(), "about-links");
            application.remove_form(&about, false);
            EXPECT_TRUE(skin.load(u"%app_path%/english.lng"));
        }

        // The gesture tutorial, as it opens
        {
            FormSplash splash(skin);
            splash.show(true);
            settle();
            EXPECT_EQ(splash.list()->count(), 3);
            RenderSurface surface(size);
            splash.paint(SurfaceView(*surface.surface()), splash.position());
            check(*surface.surface(), "tutorial");
            // and its last page
            splash.list()->scroll_to(2);
            settle();
            splash.paint(SurfaceView(*surface.surface()), splash.position());
            check(*surface.surface(), "tutorial-end");
            application.remove_form(&splash, false);
        }
    }
}

} // namespace
