/*
 * Drives a real Application and its main window through window messages, hot keys, timer ticks and
 * SDL events, then checks what comes out at a recording form and a recording listener. Input goes
 * in either by send(), which has taken effect when it returns, or by posting and running the loop,
 * which also covers work the application puts off to its loop. The clock is a test clock that
 * moves only when a test moves it, so times and frame lengths can be compared exactly. Log,
 * environment, SDL and hardware key state belong to the whole process, so the tests put back or
 * isolate what they change. The form and listener are lent to the application by address and must
 * outlive it.
 */
#include "skin_ui/app/game_base.h"

#include "ce/display/frame_file.h"
#include "ce/gx/game_input.h"
#include "ce/locale/time.h"
#include "ce/shell/full_screen.h"
#include "ce/shell/input_panel.h"
#include "ce/shell/menu_bar.h"
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window.h"
#include "ce/user/window_geometry.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/smartphone.h"
#include "skin_ui/node/element.h"
#include "skin_ui/node/node_registry.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/solid_fill_op.h"
#include "skin_ui/raster/surface_view.h"
#include "tests/support/device_log.h"
#include "tests/support/runs_through.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A form that records what reaches it and paints itself in one colour.
class RecordingForm : public Element {
public:
    void pointer_move(const PointerEvent& event) override { moves.push_back(event); }
    bool pointer_button(const PointerEvent& event) override {
        buttons.push_back(event);
        return true;
    }
    bool key(const KeyEvent& event) override {
        keys.push_back(event);
        return true;
    }
    bool char_input(char16_t character) override {
        chars.push_back(std::u16string(1, character));
        return true;
    }
    // The tick is recorded before the hook runs, so the hook's count includes the current one and
    // is 1 on the first tick. Tests end run() from this hook by calling quit() at a chosen count.
    void tick(double dt) override {
        ticks.push_back(dt);
        if (on_tick) {
            on_tick(ticks.size());
        }
    }
    // Fills from the offset to the target's far corner, so a pixel at the edge of a frame tells
    // whether the form was drawn over the whole of it.
    void draw(const SurfaceView& target, Point offset) override {
        ++paints;
        target.fill(offset, {target.right(), target.bottom()}, SolidFillOp(colour));
    }

    std::vector<PointerEvent> moves;
    std::vector<PointerEvent> buttons;
    std::vector<KeyEvent> keys;
    std::vector<std::u16string> chars;
    std::vector<double> ticks;
    std::function<void(std::size_t)> on_tick;
    int paints = 0;
    std::uint16_t colour = rgb565(0, 128, 255);
};

class RecordingListener : public ApplicationListener {
public:
    // Records the key before deciding, so keys the listener keeps are counted too. Only the code
    // is compared, so a kept key is kept both on press and on release; with no key set, everything
    // goes on to the form.
    bool on_key(const KeyEvent& event) override {
        keys.push_back(event);
        return take && event.code == *take;
    }
    // The answer decides the window's fate: false keeps it open, true lets it be destroyed.
    bool on_close() override {
        ++closes;
        return allow_close;
    }
    void on_other_instance_started(const std::u16string& command_line) override {
        command_lines.push_back(command_line);
    }
    void on_resolution_changed() override { ++resolution_changes; }
    void on_activate() override { ++activations; }
    void on_deactivate() override { ++deactivations; }

    std::vector<KeyEvent> keys;
    std::optional<KeyCode> take; // the key the listener keeps from the forms
    std::vector<std::u16string> command_lines;
    bool allow_close = true;
    int closes = 0;
    int resolution_changes = 0;
    int activations = 0;
    int deactivations = 0;
};

constexpr DWORD start_ticks = 5000;
// Bit 30 of a key message's lParam is set when the key was already down before the message, which
// is how a held key's repeats differ from its first press.
constexpr LPARAM repeat_bit = 1 << 30;

// Packs x into the low word and y into the high word, as mouse messages carry them. A negative
// value keeps its 16-bit pattern, so -5 travels as 0xFFFB and must be read back as a signed word.
LPARAM pen(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class Window : public testing::Test {
protected:
    // The clock and the log switch are set before the Application is built because its constructor
    // already writes log lines stamped with the tick count;
    // ConstructionLogsItsStepsWithTheTickCount relies on both.
    Window() {
        ce::set_test_tick_count(start_ticks);
        EXPECT_TRUE(reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 1));
        application = std::make_unique<Application>(u"Hearthpane");
        application->set_listener(&listener);
        application->push_form(&form, false, false);
    }
    // The application goes first, while the form, the listener and the test clock it uses are
    // still there. A test may have reset it already, in which case this does nothing.
    ~Window() override {
        application.reset();
        ce::use_real_tick_count();
        // The log lets go of this device's file, so that the next test's log is its own.
        reg_set_dword("HKEY_CURRENT_USER\\Software\\TALO", u"Log", 0);
        get_log();
    }

    // Goes through the application, so neither this nor send() may be called once a test has reset
    // it.
    HWND window() const { return application->game().main_window(); }
    // The window belongs to this thread, so the window procedure is called directly and its
    // effects can be checked on return, without running the loop.
    LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) {
        return SendMessageW(window(), message, wparam, lparam);
    }
    // Posts the messages, then the quit message, and runs the loop through them.
    int run_script(const std::vector<MSG>& script) {
        for (const MSG& message : script) {
            PostMessageW(window(), message.message, message.wParam, message.lParam);
        }
        // The quit message is handed out only after the posted messages before it, so the whole
        // script is handled before run() returns. An empty script therefore still works through
        // whatever was already queued.
        PostQuitMessage(0);
        return application->run();
    }
    // The log lines that start with the text.
    std::vector<std::string> log_lines(const std::string& start) const {
        std::vector<std::string> lines;
        const std::string text = test::log_text(device, "skin_ui_tests");
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            // A last line without a newline is kept too: the search then gives npos, and as a
            // length npos takes the rest of the text.
            const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind(start, 0) == 0) {
                lines.push_back(line);
            }
            if (end == std::string::npos) {
                break;
            }
            at = end + 1;
        }
        return lines;
    }

    // Members are built in this order before the constructor's body runs, so the scratch device,
    // the headless display and the 240x320 screen are in place when the Application is created.
    // They are destroyed in reverse, after it.
    test::ScratchDevice device;
    test::ScopedEnv display{"CE_DISPLAY", "headless"};
    test::ScopedEnv screen{"CE_SCREEN", "240x320@96"};
    test::ScopedEnv platform{"CE_PLATFORM", "PocketPC"};
    RecordingForm form;
    RecordingListener listener;
    std::unique_ptr<Application> application;
};

// The window handle stays null because run_script posts to the fixture's window and uses only the
// other three values.
MSG message(UINT id, WPARAM wparam, LPARAM lparam) {
    MSG m{};
    m.message = id;
    m.wParam = wparam;
    m.lParam = lparam;
    return m;
}

// All three messages are posted, at 5000, 5030 and 5060, before the loop handles the first one,
// when the clock already reads 5060. The times expected below therefore prove that events carry
// their message's own time stamp and not the time of handling.
TEST_F(Window, TapPressesOnDownAndReleasesThroughTheCaptureChange) {
    PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, pen(10, 20));
    ce::advance_test_tick_count(30);
    PostMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, pen(-5, 25));
    ce::advance_test_tick_count(30);
    PostMessageW(window(), WM_LBUTTONUP, 0, pen(30, 40));
    // The empty script only adds the quit message behind the three messages posted above.
    EXPECT_EQ(run_script({}), 0);

    ASSERT_EQ(form.buttons.size(), 2u);
    EXPECT_EQ(form.buttons[0].x, 10);
    EXPECT_EQ(form.buttons[0].y, 20);
    EXPECT_TRUE(form.buttons[0].pressed);
    EXPECT_EQ(form.buttons[0].time, start_ticks);
    EXPECT_EQ(form.buttons[1].x, 30);
    EXPECT_EQ(form.buttons[1].y, 40);
    EXPECT_FALSE(form.buttons[1].pressed);
    EXPECT_FALSE(form.buttons[1].no_position);
    EXPECT_EQ(form.buttons[1].time, start_ticks + 60); // the button-up's time stamp
    ASSERT_EQ(form.moves.size(), 1u);
    EXPECT_EQ(form.moves[0].x, -5); // signed 16-bit words
    EXPECT_EQ(form.moves[0].y, 25);
    EXPECT_EQ(form.moves[0].time, start_ticks + 30);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Window, ButtonUpAloneDeliversNothing) {
    // Without the capture of a press, the release has no capture change to travel with.
    send(WM_LBUTTONUP, 0, pen(3, 4));
    EXPECT_TRUE(form.buttons.empty());
    // A press after the stray release works as usual: it takes the capture, and its event is the
    // only one the form has received.
    send(WM_LBUTTONDOWN, MK_LBUTTON, pen(1, 2));
    EXPECT_EQ(GetCapture(), window());
    ASSERT_EQ(form.buttons.size(), 1u);
}

TEST_F(Window, CaptureTakenAwayReleasesWithoutPosition) {
    WNDCLASSW other_class{};
    other_class.lpfnWndProc = DefWindowProcW;
    other_class.lpszClassName = u"CaptureThief";
    ASSERT_TRUE(RegisterClassW(&other_class));
    HWND thief = CreateWindowExW(0, u"CaptureThief", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(thief, nullptr);

    send(WM_LBUTTONDOWN, MK_LBUTTON, pen(50, 60));
    // Giving the capture to another window notifies the one that loses it within this call, so the
    // form has its release at once and no loop has to run.
    SetCapture(thief);
    ASSERT_EQ(form.buttons.size(), 2u);
    EXPECT_FALSE(form.buttons[1].pressed);
    EXPECT_TRUE(form.buttons[1].no_position);
    EXPECT_EQ(form.buttons[1].x, -1000000);
    EXPECT_EQ(form.buttons[1].y, -1000000);
    // The window has to go before its class, since a class cannot be unregistered while a window
    // of it exists.
    DestroyWindow(thief);
    UnregisterClassW(u"CaptureThief", nullptr);
}

TEST_F(Window, KeysGoToTheListenerFirstThenToTheTopForm) {
    listener.take = KeyCode::Enter;
    run_script({
        message(WM_KEYDOWN, VK_DOWN, 1),
        message(WM_KEYDOWN, VK_DOWN, 1 | repeat_bit), // held: auto-repeat
        message(WM_KEYUP, VK_DOWN, 1 | repeat_bit | (LPARAM{1} << 31)),
        message(WM_KEYDOWN, VK_ESCAPE, 1),
        message(WM_KEYDOWN, VK_RETURN, 1), // kept by the listener
    });
    struct Expected {
        KeyCode code;
        bool down;
        bool first_press;
    };
    // Escape arrives as Backspace. Only a repeated press clears first_press: the key-up carries
    // the repeat bit as well, yet is still expected with first_press true.
    const Expected expected[] = {{KeyCode::Down, true, true},
                                 {KeyCode::Down, true, false},
                                 {KeyCode::Down, false, true},
                                 {KeyCode::Backspace, true, true},
                                 {KeyCode::Enter, true, true}};
    ASSERT_EQ(listener.keys.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(listener.keys[i].code, expected[i].code) << i;
        EXPECT_EQ(listener.keys[i].down, expected[i].down) << i;
        EXPECT_EQ(listener.keys[i].first_press, expected[i].first_press) << i;
    }
    // The listener saw five events and kept Enter, so four remain, in the same order: index 1 is
    // the held repeat of Down and index 3 is Backspace.
    ASSERT_EQ(form.keys.size(), 4u);
    EXPECT_EQ(form.keys[1].first_press, false);
    EXPECT_EQ(form.keys[3].code, KeyCode::Backspace);
}

TEST_F(Window, SoftKeysArriveAsHotKeysAndSkipTheListener) {
    // A hot key message has its modifiers in the low word and the virtual key in the high word.
    // MOD_KEYUP among the modifiers is what turns the second message into a release.
    send(WM_HOTKEY, VK_F1, MAKELPARAM(0, VK_F1));
    send(WM_HOTKEY, VK_F1, MAKELPARAM(MOD_KEYUP, VK_F1));
    send(WM_HOTKEY, VK_F2, MAKELPARAM(0, VK_F2));
    EXPECT_TRUE(listener.keys.empty());
    ASSERT_EQ(form.keys.size(), 3u);
    EXPECT_EQ(form.keys[0].code, KeyCode::SoftLeft);
    EXPECT_TRUE(form.keys[0].down);
    EXPECT_TRUE(form.keys[0].first_press);
    EXPECT_EQ(form.keys[1].code, KeyCode::SoftLeft);
    EXPECT_FALSE(form.keys[1].down);
    EXPECT_TRUE(form.keys[1].first_press);
    EXPECT_EQ(form.keys[2].code, KeyCode::SoftRight);
}

TEST_F(Window, KeyMessagesAreLoggedWithTheKeyName) {
    ce::set_test_tick_count(7000);
    send(WM_KEYDOWN, VK_ESCAPE, 1);
    // Bits 31 and 30 and a repeat count of 1. The log prints lParam as a signed 32-bit number, so
    // 3221225473 - 4294967296 gives the -1073741823 expected below.
    send(WM_KEYUP, 'Q', 0xC0000001);
    send(WM_KEYDOWN, VK_F5, 1); // no code: empty parentheses
    send(WM_HOTKEY, VK_F2, MAKELPARAM(MOD_KEYUP, VK_F2));
    EXPECT_EQ(log_lines("WM_KEYDOWN"),
              (std::vector<std::string>{"WM_KEYDOWN = 27(Backspace) lParam=1 ticks=7000",
                                        "WM_KEYDOWN = 116() lParam=1 ticks=7000"}));
    EXPECT_EQ(log_lines("WM_KEYUP"),
              (std::vector<std::string>{"WM_KEYUP = 81(Q) lParam=-1073741823 ticks=7000"}));
    // The logged lParam is the two words put together: F2 is 113, 113 * 65536 = 7405568, and
    // MOD_KEYUP adds 4096, which makes 7409664.
    EXPECT_EQ(log_lines("WM_HOTKEY"),
              (std::vector<std::string>{"WM_HOTKEY = 113(SOFT_RIGHT) lParam=7409664 ticks=7000"}));
    // The key without a code is not dropped: it reaches the form as KeyCode::None, third in order.
    ASSERT_EQ(form.keys.size(), 4u);
    EXPECT_EQ(form.keys[2].code, KeyCode::None);
}

TEST_F(Window, ControlCharactersAreLoggedButNotDelivered) {
    send(WM_CHAR, 'a', 1);
    send(WM_CHAR, '\r', 1);
    send(WM_CHAR, 8, 1);
    send(WM_CHAR, ' ', 2);
    EXPECT_EQ(form.chars, (std::vector<std::u16string>{u"a", u" "}));
    // The carriage return is logged raw. It does not break the comparison, because log_lines
    // splits at newlines only.
    EXPECT_EQ(log_lines("WM_CHAR="), (std::vector<std::string>{"WM_CHAR=a lParam=1 ticks=5000",
                                                               "WM_CHAR=\r lParam=1 ticks=5000",
                                                               "WM_CHAR=\b lParam=1 ticks=5000",
                                                               "WM_CHAR=  lParam=2 ticks=5000"}));
}

TEST_F(Window, WindowedTicksFollowTheClockClampedToATenthOfASecond) {
    struct Step {
        DWORD advance_ms;
        double dt;
    };
    // Steps below a millisecond are raised to 0.001 and steps above 100 ms are cut to 0.1. The
    // time cut off is not carried over: after the 5000 ms step, a step of 0 gives 0.001 and not
    // another 0.1. The last two steps stand at the upper limit and just under it.
    const Step steps[] = {{40, 0.04}, {5000, 0.1}, {0, 0.001}, {1, 0.001}, {100, 0.1}, {99, 0.099}};
    for (const Step& step : steps) {
        ce::advance_test_tick_count(step.advance_ms);
        send(WM_TIMER, 1, 0);
    }
    ASSERT_EQ(form.ticks.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_NEAR(form.ticks[i], steps[i].dt, 1e-9) << i;
    }
}

// No timer message is sent here: the ticks have to come from the window's own timer while run()
// waits for messages. The count of exactly three shows that no tick follows quit().
TEST_F(Window, TimerOneDrivesTicksAndPaintsInWindowMode) {
    EXPECT_TRUE(application->game().windowed());
    EXPECT_FALSE(application->game().has_display());
    form.on_tick = [&](std::size_t count) {
        if (count == 3) {
            application->quit();
        }
    };
    EXPECT_EQ(application->run(), 0);
    EXPECT_EQ(form.ticks.size(), 3u);
    // Only a lower bound holds, since several invalidations can be merged into one paint message.
    EXPECT_GE(form.paints, 1); // every tick invalidates the window
}

TEST_F(Window, SuspendedOrInactiveWindowDoesNotTick) {
    application->suspend_until_input();
    send(WM_TIMER, 1, 0);
    send(WM_CHAR, 'x', 1); // characters do not wake the loop
    EXPECT_TRUE(application->game().suspended());
    send(WM_TIMER, 1, 0);
    send(WM_KEYDOWN, 'X', 1);
    EXPECT_FALSE(application->game().suspended());
    send(WM_TIMER, 1, 0);
    // Of the three timer messages so far, the two sent while suspended were swallowed; only the
    // one after the key press ticked.
    EXPECT_EQ(form.ticks.size(), 1u);

    send(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(application->game().deactivated());
    send(WM_TIMER, 1, 0);
    // Suspends while the window is also inactive, to show that activation alone lifts both states
    // and the next timer message ticks again.
    application->suspend_until_input();
    send(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(application->game().suspended());
    send(WM_TIMER, 1, 0);
    EXPECT_EQ(form.ticks.size(), 2u);
    EXPECT_EQ(listener.deactivations, 1);
    // Not an exact count, because the window may also have been activated before this test's own
    // message.
    EXPECT_GE(listener.activations, 1);
}

TEST_F(Window, DirectModeRunsFramesFromTheLoopAndPresentsThem) {
    application->enter_direct_mode(0);
    ASSERT_TRUE(application->game().has_display());
    EXPECT_FALSE(application->game().windowed());
    EXPECT_FALSE(ce::full_screen_state().taskbar);
    form.on_tick = [&](std::size_t count) {
        // The clock moves only here, 20 ms inside each tick, so the second tick measures exactly
        // 0.02 s since the first.
        ce::advance_test_tick_count(20);
        if (count == 5) {
            application->quit();
        }
    };
    EXPECT_EQ(application->run(), 0);
    ASSERT_EQ(form.ticks.size(), 5u);
    EXPECT_NEAR(form.ticks[1], 0.02, 1e-9);
    // Painted while dirty, then once more for the frame after; idle frames paint nothing.
    EXPECT_EQ(form.paints, 2);
    const auto frame = ce::read_published_frame(::getpid());
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->width, 240);
    ASSERT_EQ(frame->height, 320);
    // Row 100, column 0: well below the overlay, so the form's colour must be unchanged here,
    // while the top left pixel checked next is darkened to half.
    EXPECT_EQ(frame->pixels[100 * 240], form.colour);
    EXPECT_EQ(frame->pixels[0], half_rgb565(form.colour)); // under the frame-time overlay
    // The second painted frame came only because the first was dirty: its overlay shows the 20 ms
    // between the two in brackets, in the colour of fast frames.
    int overlay_text = 0;
    // Looks for the text colour anywhere in the top left 160x20 pixels instead of comparing
    // glyphs, so the check does not depend on the exact digits or their shapes.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 160; ++x) {
            overlay_text += frame->pixels[y * 240 + x] == rgb565(64, 255, 64) ? 1 : 0;
        }
    }
    EXPECT_GT(overlay_text, 0);
    // The last pixel of the frame, index 76799 of 76800, shows that the form was painted right to
    // the far corner.
    EXPECT_EQ(frame->pixels[239 + 319 * 240], form.colour);
}

TEST_F(Window, DirectModeThatCannotOpenTheDisplayKeepsDrawingInTheWindow) {
    // In a process of its own: SDL started by an earlier test would not try the driver again.
    test::expect_runs_through(device, [&] {
        test::ScopedEnv sdl{"CE_DISPLAY", "sdl"};
        test::ScopedEnv no_driver{"SDL_VIDEODRIVER", "no-such-driver"};
        application->enter_direct_mode(0);
        EXPECT_FALSE(application->game().has_display());
        EXPECT_TRUE(application->game().windowed());
        form.on_tick = [&](std::size_t count) {
            // Reaching two ticks shows that the loop still drives the form after the failed
            // switch, and does not wait for frames of a display that is not there.
            if (count == 2) {
                application->quit();
            }
        };
        EXPECT_EQ(application->run(), 0);
        EXPECT_EQ(form.ticks.size(), 2u);
    });
}

TEST_F(Window, PenAndKeysOfTheSdlWindowReachTheFormInDirectMode) {
    test::ScopedEnv sdl{"CE_DISPLAY", "sdl"};
    // SDL's dummy driver needs no screen, and it produces no input of its own, so the events
    // pushed below are the ones that arrive.
    test::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    application->enter_direct_mode(0);
    ASSERT_TRUE(application->game().has_display());
    SDL_Window* sdl_window = nullptr;
    // The application does not hand out its SDL window, so the ids are tried in turn. Unknown ids
    // give null, and the highest id found wins, which is the window created last.
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* found = SDL_GetWindowFromID(id)) {
            sdl_window = found;
        }
    }
    ASSERT_NE(sdl_window, nullptr);
    const Uint32 id = SDL_GetWindowID(sdl_window);
    // The event names the window by its id, as real input does. SDL copies a pushed event into its
    // queue, so the local one may go out of scope.
    auto push_button = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    };
    auto push_key = [&](Uint32 type, SDL_Keycode sym) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = id;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    };
    push_button(SDL_MOUSEBUTTONDOWN, 3, 4);
    push_button(SDL_MOUSEBUTTONUP, 5, 6);
    push_key(SDL_KEYDOWN, SDLK_F2);
    push_key(SDL_KEYUP, SDLK_F2);
    // Frames run while the input arrives; the form ends the loop once it has it all, or gives up.
    form.on_tick = [&](std::size_t count) {
        ce::advance_test_tick_count(10);
        // The limit of 3000 frames turns a lost event into a failed size check below instead of a
        // loop that never ends. It is 30 seconds on the test clock only, not in real time.
        if ((form.buttons.size() == 2 && form.keys.size() == 2) || count == 3000) {
            application->quit();
        }
    };
    application->run();
    ASSERT_EQ(form.buttons.size(), 2u);
    EXPECT_TRUE(form.buttons[0].pressed);
    EXPECT_EQ(form.buttons[0].x, 3);
    EXPECT_FALSE(form.buttons[1].pressed);
    EXPECT_EQ(form.buttons[1].x, 5);
    EXPECT_EQ(form.buttons[1].y, 6);
    ASSERT_EQ(form.keys.size(), 2u);
    EXPECT_EQ(form.keys[0].code, KeyCode::SoftRight);
    EXPECT_TRUE(form.keys[0].down);
    EXPECT_FALSE(form.keys[1].down);
    EXPECT_TRUE(listener.keys.empty()); // soft keys are hot keys
}

TEST_F(Window, MenuBarTakesTheSoftKeysAndStandsAtTheBottom) {
    const GameBase& game = application->game();
    HWND bar = game.menu_bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SHFindMenuBar(window()), bar);
    EXPECT_EQ(game.menu_bar_height(), 26);
    // With these flags the bar does not act on the soft keys itself but passes them on to the
    // window.
    EXPECT_EQ(ce::menu_bar_key_override(bar, VK_F1), SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    EXPECT_EQ(ce::menu_bar_key_override(bar, VK_F2), SHMBOF_NODEFAULT | SHMBOF_NOTIFY);
    RECT rect{};
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.top, 320 - 26);
    // Windowed with the taskbar: between the taskbar and the menu bar.
    GetWindowRect(window(), &rect);
    EXPECT_EQ(rect.left, 0);
    // Both bars are 26 pixels high, so the window covers rows 26 to 294 of the 320.
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.bottom, 320 - 26);
    EXPECT_TRUE(ce::full_screen_state().taskbar);

    application->enter_direct_mode(0);
    GetWindowRect(window(), &rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 320);
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.top, 320); // just below the screen
    EXPECT_FALSE(ce::full_screen_state().sip_button);
}

TEST_F(Window, InputPanelShrinksTheClientAreaInWindowMode) {
    if (is_smartphone()) {
        GTEST_SKIP() << "an earlier test of this process made it a smartphone, which has no panel";
    }
    ScreenInfo client = application->client_rect();
    EXPECT_EQ(client.client_y, 26);
    EXPECT_EQ(client.client_height, 320 - 26 - 26);
    SHSipPreference(window(), SIP_UP);
    client = application->client_rect();
    // The panel is 80 pixels high and stands on the menu bar, so its top is at 320 - 26 - 80 =
    // 214. From the taskbar's lower edge at 26 that leaves 188.
    EXPECT_EQ(client.client_height, 320 - 26 - 80 - 26); // down to the panel's top
    // Window mode without the taskbar: the client area now starts at 0 and gains the 26 rows, 214
    // in all while the panel is up.
    application->enter_window_mode(false);
    client = application->client_rect();
    EXPECT_EQ(client.client_y, 0);
    EXPECT_EQ(client.client_height, 320 - 26 - 80);
    SHSipPreference(window(), SIP_DOWN);
    EXPECT_EQ(application->client_rect().client_height, 320 - 26);
}

TEST_F(Window, SettingChangeTellsTheListenerOnlyWhenTheScreenChanged) {
    if (is_smartphone()) {
        GTEST_SKIP() << "an earlier test of this process made it a smartphone, which has no panel";
    }
    send(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(listener.resolution_changes, 0);
    // The panel going up lays the window out again: it now ends at the panel.
    SHSipPreference(window(), SIP_UP);
    // Works through the messages the panel's change left in the queue; the new window size is
    // checked only after that.
    run_script({});
    RECT rect{};
    GetWindowRect(window(), &rect);
    EXPECT_EQ(rect.bottom, 320 - 26 - 80);
    EXPECT_EQ(listener.resolution_changes, 0);
    SHSipPreference(window(), SIP_DOWN);

    // Replaces the fixture's screen setting until the end of the test. The application learns of
    // the turned screen from the message that follows.
    test::ScopedEnv turned{"CE_SCREEN", "320x240@96"};
    send(WM_SETTINGCHANGE, 0x3002, 0);
    EXPECT_EQ(listener.resolution_changes, 1);
    EXPECT_EQ(application->game().screen_info().width, 320);
    EXPECT_EQ(log_lines("Application::ResolutionChanged").size(), 1u);
    send(WM_SETTINGCHANGE, 1234, 0); // another setting
    EXPECT_EQ(log_lines("Application::ResolutionChanged").size(), 1u);
}

TEST_F(Window, HandedOverCommandLinesReachTheListenerNewestFirst) {
    auto hand_over = [&](std::u16string text) {
        // The length is in bytes, two for each char16_t, without a terminator. Text and record are
        // gone when this helper returns, yet the lines are delivered later from the loop, so the
        // receiver has to keep its own copy.
        COPYDATASTRUCT record{0, static_cast<DWORD>(text.size() * 2), text.data()};
        send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    };
    hand_over(u"lock");
    hand_over(u"%CommandLineEmpty%");
    std::u16string other = u"ignored";
    // The same kind of record with a 7 where the accepted ones have 0: it must not appear among
    // the command lines.
    COPYDATASTRUCT foreign{7, static_cast<DWORD>(other.size() * 2), other.data()};
    send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&foreign));
    EXPECT_TRUE(listener.command_lines.empty()); // delivered from the loop, not the send
    run_script({});
    // The last one handed over comes first, and the marker text has become an empty command line.
    EXPECT_EQ(listener.command_lines, (std::vector<std::u16string>{u"", u"lock"}));
}

TEST_F(Window, HandOverBringsTheWindowToTheFrontByDefault) {
    WNDCLASSW other_class{};
    other_class.lpfnWndProc = DefWindowProcW;
    other_class.lpszClassName = u"FrontWindow";
    ASSERT_TRUE(RegisterClassW(&other_class));
    HWND other = CreateWindowExW(0, u"FrontWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, nullptr, nullptr);
    // Makes sure the other window really is in front, otherwise the final check would pass without
    // the hand-over doing anything.
    ASSERT_EQ(GetForegroundWindow(), other);
    // The fixture's listener overrides the notification without calling the base class, so the
    // default behaviour shows only with a plain ApplicationListener.
    ApplicationListener plain;
    application->set_listener(&plain);
    std::u16string text = u"run";
    COPYDATASTRUCT record{0, static_cast<DWORD>(text.size() * 2), text.data()};
    send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    run_script({});
    EXPECT_EQ(GetForegroundWindow(), window());
    // The plain listener is local to this test, so the application must stop pointing at it before
    // it goes out of scope.
    application->set_listener(&listener);
    DestroyWindow(other);
    UnregisterClassW(u"FrontWindow", nullptr);
}

TEST_F(Window, HardwareKeysChangeHandsOnlyWhileADisplayExists) {
    // Starts from closed input whatever came before, so that the check after the windowed calls
    // shows that those calls did not open it.
    GXCloseInput();
    application->grab_input(false); // windowed: recorded only
    application->grab_input(true);
    EXPECT_FALSE(ce::game_input_open());
    application->enter_direct_mode(0);
    application->grab_input(false);
    EXPECT_FALSE(ce::game_input_open());
    application->grab_input(true);
    EXPECT_TRUE(ce::game_input_open());
    // The input state is shared by the whole process, so it is closed again for the tests that
    // follow.
    GXCloseInput();
}

TEST_F(Window, CloseAsksTheListener) {
    listener.allow_close = false;
    EXPECT_EQ(send(WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window()));
    listener.allow_close = true;
    send(WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window()));
    EXPECT_EQ(listener.closes, 2);
    // WM_DESTROY posted the quit message that ends the loop.
    EXPECT_EQ(application->run(), 0);
}

TEST_F(Window, ConstructionLogsItsStepsWithTheTickCount) {
    const auto lines = log_lines("5000 GameBase");
    // Compares the complete list, so an additional, missing or reordered step fails. The stamps
    // are all 5000 because the test clock stands still during construction.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"5000 GameBase 0", "5000 GameBase 1", "5000 GameBase 2",
                                        "5000 GameBase 3", "5000 GameBase 4", "5000 GameBase 5"}));
    char16_t class_name[64] = {};
    GetClassNameW(window(), class_name, 64);
    // The class name ends in the name the fixture passed to the Application.
    EXPECT_EQ(std::u16string(class_name), u"TessaroClass_Hearthpane");
}

TEST_F(Window, TheApplicationRegistersThePlainNodeTypeWhileItLives) {
    EXPECT_NE(create_node(u"node"), nullptr);
    // Destroys the application ahead of the fixture. The node type goes with it, and from then on
    // asking for a node throws instead of returning null.
    application.reset();
    EXPECT_THROW(create_node(u"node"), zendro::NodeNotRegistered);
}

} // namespace
