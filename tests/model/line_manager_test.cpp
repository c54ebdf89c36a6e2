#include "model/line_manager.h"

#include "ce/kernel/module.h"
#include "model/line_buffer.h"
#include "model/line_callback.h"
#include "platform/registry.h"

#include "tests/support/device_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LineManagerTest : public testing::Test {
protected:
    LineManagerTest() { reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1); }

    // What the log received since the last call.
    std::string new_log() {
        const std::string text = test::log_text(device, "model_tests");
        std::string added = text.substr(std::min(seen_, text.size()));
        seen_ = text.size();
        return added;
    }

    test::ScratchDevice device;
    std::size_t seen_ = 0;
};

TEST_F(LineManagerTest, LinesFollowTheDevicesAndTeardownLeavesNoHandle) {
    struct Case {
        const char* setting;
        std::vector<bool> open;
    };
    const Case cases[] = {
        {"none", {}},
        {"voice", {true}},
        {"data,voice+data,fax", {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        test::ScopedEnv lines("CE_LINES", c.setting);
        {
            LineManager manager(GetModuleHandleW(nullptr));
            EXPECT_NE(manager.line_app(), 0u);
            EXPECT_EQ(manager.api_version(), 0x20002u);
            ASSERT_EQ(manager.device_count(), c.open.size());
            ASSERT_EQ(manager.lines().size(), c.open.size());
            std::size_t open = 0;
            for (std::size_t id = 0; id < c.open.size(); ++id) {
                EXPECT_EQ(manager.lines()[id]->line_handle() != 0, c.open[id]) << id;
                EXPECT_EQ(manager.lines()[id]->call_handle(), 0u);
                open += c.open[id] ? 1 : 0;
            }
            EXPECT_EQ(ce::line_handle_counts().apps, 1u);
            EXPECT_EQ(ce::line_handle_counts().lines, open);
        }
        const auto left = ce::line_handle_counts();
        EXPECT_EQ(left.apps, 0u); // shut down
        EXPECT_EQ(left.lines, 0u);
    }
}

TEST_F(LineManagerTest, CallbackLogsByMessageAndIgnoresAnEventWithoutLine) {
    test::ScopedEnv lines("CE_LINES", "voice");
    LineManager manager(GetModuleHandleW(nullptr));
    TelephoneLine& line = *manager.lines().at(0);
    line.set_ring_count(3);
    new_log();
    const auto instance = reinterpret_cast<DWORD_PTR>(&line);
    struct Case {
        DWORD message;
        DWORD_PTR instance;
        DWORD_PTR param1;
        std::string log;
    };
    const Case cases[] = {
        {LINE_CALLINFO, instance, 4, "LineCallbackFunc \nLINE_CALLSTATE = 4 \n"},
        {LINE_CALLSTATE, instance, LINECALLSTATE_IDLE, "LineCallbackFunc \nLINE_CALLSTATE \n"},
        {LINE_CALLSTATE, instance, LINECALLSTATE_DIALTONE,
         "LineCallbackFunc \nLINE_CALLSTATE \nLINECALLSTATE_DIALTONE\n"},
        {LINE_CALLSTATE, instance, LINECALLSTATE_SPECIALINFO,
         "LineCallbackFunc \nLINE_CALLSTATE \nLINECALLSTATE_SPECIALINFO\n"},
        {LINE_LINEDEVSTATE, instance, 0, "LineCallbackFunc \nLINE_LINEDEVSTATE \n"},
        {LINE_APPNEWCALL, instance, 0, "LineCallbackFunc \n"},
        // Events that name no line: the ringing count stays, nothing is dereferenced.
        {LINE_LINEDEVSTATE, 0, LINEDEVSTATE_RINGING, "LineCallbackFunc \n"},
        {LINE_CALLSTATE, 0, LINECALLSTATE_DISCONNECTED, "LineCallbackFunc \n"},
    };
    for (const auto& c : cases) {
        LineCallbackFunc(0x55, c.message, c.instance, c.param1, 0, 9);
        EXPECT_EQ(new_log(), c.log) << c.message << " " << c.param1;
    }
    EXPECT_EQ(line.ring_count(), 3u);
}

TEST(LineBuffer, AskingForMoreRoomIsBounded) {
    LineBuffer caps;
    int asked = 0;
    EXPECT_EQ(caps.fill_while_too_small([&](void*) {
        ++asked;
        return LINEERR_STRUCTURETOOSMALL;
    }),
              LINEERR_STRUCTURETOOSMALL);
    EXPECT_EQ(asked, 64);
    EXPECT_EQ(caps.total_size(), LineBuffer::max_size);

    LineBuffer info;
    asked = 0;
    info.fill_while_short([&](void* record) {
        ++asked;
        static_cast<DWORD*>(record)[1] = 0xFFFFFFFF; // always wants more
        return 0;
    });
    EXPECT_EQ(asked, 64);

    // A platform that names its size is asked again once, with room enough.
    LineBuffer fitting;
    asked = 0;
    fitting.fill_while_short([&](void* record) {
        ++asked;
        static_cast<DWORD*>(record)[1] = 1500;
        return 0;
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(fitting.total_size(), 2000u);
}

TEST(LineBuffer, TextsOutsideTheBufferAreEmpty) {
    LineBuffer record;
    const char16_t number[] = u"5551234";
    record.fill_while_short([&](void* data) {
        std::memcpy(static_cast<std::byte*>(data) + 984, number, sizeof number);
        return 0;
    });
    struct Case {
        DWORD offset;
        DWORD size;
        std::u16string text;
    };
    const Case cases[] = {
        {984, 16, u"5551234"},                                  // up to the buffer's last byte
        {984, 10, u"5551"},                                     // (size - 1) / 2 units
        {984, 0, u""},           {984, 1, u""}, {984, 17, u""}, // one byte past the end
        {1000, 2, u""},                                         // at the end
        {0xFFFFFFF0, 0x20, u""},                                // offset + size wraps around
        {2, 0xFFFFFFFF, u""},                                   // far longer than the buffer
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record.text_at(c.offset, c.size), c.text) << c.offset << " " << c.size;
    }
}

} // namespace
