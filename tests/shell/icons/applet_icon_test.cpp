// The applet icons made from a type word: the factory's words, what the Plus and task icons save,
// show and send when tapped, the base of the state icons (its badge and the events it answers),
// and what a skin that cannot build an icon leaves behind.
#include "shell/icons/icon_factory.h"
#include "shell/icons/plus_icon.h"
#include "shell/icons/state_icon.h"
#include "shell/icons/task_icon.h"

#include "ce/locale/utf8.h"
#include "model/applet_info.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "tests/shell/icons/icon_skin.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace icon_test;
using Bytes = std::vector<unsigned char>;

// A sink that takes `room` bytes in all, and counts the writes it was asked for.
class ByteSink : public OutputStream {
public:
    explicit ByteSink(std::size_t room = SIZE_MAX)
        : room_(room) {}
    int write(const void* buffer, int n) override {
        ++writes;
        const auto* first = static_cast<const unsigned char*>(buffer);
        const std::size_t taken = std::min<std::size_t>(static_cast<std::size_t>(n), room_);
        bytes.insert(bytes.end(), first, first + taken);
        room_ -= taken;
        return static_cast<int>(taken);
    }
    bool is_open() override { return true; }

    Bytes bytes;
    int writes = 0;

private:
    std::size_t room_;
};

// A state icon of the test's own: "GaugeIcon" with its button "btnGauge", the badge, and the text
// "level" under the button, which shows how often the state was read.
class GaugeIcon final : public StateIcon {
public:
    GaugeIcon(Properties& store, std::u16string_view template_name, int& reads)
        : reads_(reads) {
        build(store, {template_name, u"btnGauge", true}, true);
        require_child(level_, button(), u"level");
        refresh();
    }
    bool save(OutputStream& output, std::int32_t page) override {
        return write_record(output, page, u"gauge", std::u16string());
    }
    bool on_click(Node&, const ButtonClick&) override { return true; }

    TextNode& level() const { return *level_; }

protected:
    void refresh() override {
        ++reads_;
        level_->set_text(std::u16string(u"read ") + static_cast<char16_t>(u'0' + reads_));
    }

private:
    int& reads_;
    TextNode* level_ = nullptr;
};

class AppletIconTest : public IconSkin {
protected:
    AppletIconTest() {
        SkinFileBuilder builder = icon_templates();
        builder.element(u"GaugeIcon",
                        icon_template(u"gauge", u"btnGauge", true, {typed(u"text", u"level")}));
        // The same without the badge.
        builder.element(u"BadgelessGaugeIcon",
                        icon_template(u"gauge", u"btnGauge", false, {typed(u"text", u"level")}));
        load_skin(builder);
    }

    std::unique_ptr<AppletIcon> make(const std::u16string& word, bool show_caption = true) {
        return create_icon(word, properties, AppletInfo{}, show_caption);
    }

    static TextNode& caption_of(const AppletIcon& icon, std::u16string_view button) {
        return *find_child_as<TextNode>(*icon.find_child(button), u"text");
    }
};

TEST_F(AppletIconTest, WordsAreExactAndUnknownOnesMakeNothing) {
    for (const char16_t* word : {u"Link", u"Plus", u"plus ", u"", u"Battery", u"contacts"}) {
        SCOPED_TRACE(ce::to_utf8(word));
        EXPECT_EQ(make(word), nullptr);
    }
    auto plus = make(u"plus");
    ASSERT_NE(dynamic_cast<PlusIcon*>(plus.get()), nullptr);
    EXPECT_NE(dynamic_cast<TaskIcon*>(make(u"task").get()), nullptr);
}

TEST_F(AppletIconTest, TheCaptionIsTranslatedAndShownAsAsked) {
    struct Case {
        const char16_t* word;
        const char16_t* button;
        const char16_t* caption;
    };
    for (const Case& c :
         {Case{u"plus", u"btnPlus", u"Plus menu"}, Case{u"task", u"btnTask", u"Tasks"}}) {
        for (bool shown : {true, false}) {
            auto icon = make(c.word, shown);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(caption_of(*icon, c.button).text(), c.caption);
            EXPECT_EQ(caption_of(*icon, c.button).visible(), shown);
            EXPECT_EQ(icon->position.x, 0.0);
            EXPECT_EQ(icon->position.y, 0.0);
        }
    }
}

TEST_F(AppletIconTest, SaveWritesPageWordAndEmptyParameter) {
    ByteSink plus_record;
    EXPECT_TRUE(make(u"plus")->save(plus_record, 2));
    EXPECT_EQ(plus_record.bytes,
              (Bytes{0x02, 0x00, 0x00, 0x00, 0x04, 'p', 0, 'l', 0, 'u', 0, 's', 0, 0x00}));
    ByteSink task_record;
    EXPECT_TRUE(make(u"task")->save(task_record, -1));
    EXPECT_EQ(task_record.bytes,
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x04, 't', 0, 'a', 0, 's', 0, 'k', 0, 0x00}));
}

TEST_F(AppletIconTest, SaveStopsAtTheFirstFailedWrite) {
    auto icon = make(u"plus");
    // The record goes out in seven writes: the page, the word's count and its four units, the
    // parameter's count.
    struct Case {
        std::size_t room;
        int writes;
    };
    for (const Case& c : {Case{0, 1}, Case{4, 2}, Case{13, 7}}) {
        SCOPED_TRACE(c.room);
        ByteSink sink(c.room);
        EXPECT_FALSE(icon->save(sink, 2));
        EXPECT_EQ(sink.writes, c.writes);
        EXPECT_EQ(sink.bytes.size(), c.room);
    }
}

TEST_F(AppletIconTest, ATapSendsItsEventFromTheIconsMiddle) {
    struct Case {
        const char16_t* word;
        ModelFlag flag;
    };
    for (const Case& c :
         {Case{u"plus", ModelFlag::show_plus_menu}, Case{u"task", ModelFlag::show_tasks}}) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        heard.events.clear();
        auto icon = make(c.word);
        icon->set_horizontal(100, 61);
        icon->set_vertical(40, 72);
        icon->position = {100.7, 40.2};
        // Pressed near the corner, released elsewhere on the button: the point is the icon's.
        EXPECT_TRUE(icon->pointer_button(pen(104, 45, true)));
        icon->pointer_move(pen(150, 100, true));
        EXPECT_TRUE(icon->pointer_button(pen(150, 100, false)));

        ASSERT_EQ(heard.events.size(), 1u);
        const ModelEvent& sent = heard.events[0];
        EXPECT_EQ(sent.flags, ModelEvent({c.flag}).flags);
        EXPECT_EQ(sent.point.x, 130);
        EXPECT_EQ(sent.point.y, 76);
        EXPECT_TRUE(sent.kind.empty());
        EXPECT_TRUE(sent.contact_ids.empty() && sent.applet_keys.empty());
        EXPECT_EQ(sent.contact_id, 0);

        // A press that ends away from the button sends nothing.
        icon->pointer_button(pen(104, 45, true));
        icon->pointer_button(pen(10, 10, false));
        EXPECT_EQ(heard.events.size(), 1u);
    }
}

TEST_F(AppletIconTest, TheTapPointCutsTowardZero) {
    auto icon = make(u"plus");
    icon->set_horizontal(0, 61);
    icon->set_vertical(0, 72);
    // Left of and above the page's origin, mid-way through a move.
    icon->position = {-20.9, -0.5};
    icon->pointer_button(pen(5, 5, true));
    icon->pointer_button(pen(5, 5, false));
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0].point.x, -20 + 30);
    EXPECT_EQ(heard.events[0].point.y, 0 + 36);
}

TEST_F(AppletIconTest, EditModeLeavesTheTaskIconAlone) {
    auto icon = make(u"task");
    Node* skin_badge = icon->find_child(u"delete");
    ASSERT_NE(skin_badge, nullptr);
    icon->set_horizontal(0, 40);
    icon->set_vertical(0, 40);
    icon->paint(SurfaceView(), {0, 0});
    for (bool on : {true, false}) {
        icon->set_edit_mode(on);
        EXPECT_TRUE(skin_badge->visible());
        EXPECT_FALSE(icon->redraw_dirty());
        EXPECT_FALSE(icon->layout_dirty());
    }
}

TEST_F(AppletIconTest, AStateIconShowsItsBadgeInEditMode) {
    int reads = 0;
    GaugeIcon icon(properties, u"GaugeIcon", reads);
    Node* badge = icon.find_child(u"delete");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->visible());
    icon.set_edit_mode(true);
    EXPECT_TRUE(badge->visible());
    icon.set_edit_mode(false);
    EXPECT_FALSE(badge->visible());
}

TEST_F(AppletIconTest, AStateIconReadsItsStateAgainOnStateChangedOnly) {
    int reads = 0;
    GaugeIcon icon(properties, u"GaugeIcon", reads);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(icon.level().text(), u"read 1");

    model.notify(ModelEvent{ModelFlag::show_tasks});
    model.notify(ModelEvent{ModelFlag::tasks_changed, ModelFlag::contacts_changed,
                            ModelFlag::refresh_applets});
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(icon.level().text(), u"read 1");

    model.notify(ModelEvent{ModelFlag::state_changed});
    model.notify(ModelEvent{ModelFlag::refresh_applets, ModelFlag::state_changed,
                            ModelFlag::tasks_changed, ModelFlag::contacts_changed});
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(icon.level().text(), u"read 3");
}

TEST_F(AppletIconTest, ASkinThatCannotBuildAnIconThrowsAndLeavesNothingBehind) {
    // A state icon whose template lacks the badge: it was on the bus before the template loaded.
    int reads = 0;
    try {
        auto broken = std::make_unique<GaugeIcon>(properties, u"BadgelessGaugeIcon", reads);
        ADD_FAILURE() << "built without its badge";
    } catch (const zendro::NodeNotFound& missing) {
        EXPECT_EQ(missing.parent_id, u"gauge");
        EXPECT_EQ(missing.child_name, u"delete");
    }
    EXPECT_EQ(reads, 0);
    // The failed icon has left the bus: only the one built now hears the event.
    int later_reads = 0;
    GaugeIcon later(properties, u"GaugeIcon", later_reads);
    model.notify(ModelEvent{ModelFlag::state_changed});
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(later_reads, 2);

    // Through the factory: a Plus icon without its button, and no task icon template at all.
    SkinFileBuilder broken_skin;
    broken_skin.element(u"PlusIcon", icon_template(u"plus", u"btnMenu", false));
    load_skin(broken_skin);
    try {
        make(u"plus");
        ADD_FAILURE() << "built without its button";
    } catch (const zendro::NodeNotFound& missing) {
        EXPECT_EQ(missing.parent_id, u"plus");
        EXPECT_EQ(missing.child_name, u"btnPlus");
    }
    try {
        make(u"task");
        ADD_FAILURE() << "built without its template";
    } catch (const zendro::NodeNotFoundInSkin& missing) {
        EXPECT_EQ(missing.template_name, u"TaskIcon");
    }
}

} // namespace
