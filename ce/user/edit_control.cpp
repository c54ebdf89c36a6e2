/*
 * Implements a text edit control as one window procedure over a per-window state of text,
 * selection and scroll offsets. WM_CREATE makes the state, later messages look it up, change it
 * and invalidate the window, and WM_DESTROY frees it. Wrapped lines and caret coordinates are not
 * stored: they are measured again from the text and font at each paint and each Up or Down key, so
 * new text or a new width needs no more than a repaint. Positions are indexes of UTF-16 units, and
 * the stepping helpers take a surrogate pair or "\r\n" as one character.
 */
#include "ce/user/edit_control.h"

#include "ce/gdi/brush.h"
#include "ce/gdi/device_caps.h"
#include "ce/gdi/device_context.h"
#include "ce/gdi/gdi_font.h"
#include "ce/gdi/gdi_text.h"
#include "ce/gdi/window_dc.h"
#include "ce/user/messages.h"
#include "ce/user/virtual_keys.h"
#include "ce/user/window_geometry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ce {
namespace {

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One line of the control as drawn: units [start, start + length) of the text.
struct Line {
    int start;
    int length;
};

// The anchor and caret lie between 0 and the text's size, in either order; when they are equal
// nothing is selected. Code that changes the text must set both in the same step, as
// replace_selection and WM_SETTEXT do, or later measuring would index past the end. The scroll
// fields may be out of date between paints, because paint corrects them before drawing.
struct EditState {
    std::u16string text;
    int anchor = 0; // the fixed end of the selection
    int caret = 0;  // the moving end, where the caret stands
    HFONT font = nullptr;
    bool multi_line = false;
    int scroll_x = 0;   // one-line: pixels scrolled off to the left
    int first_line = 0; // multi-line: the top line shown

    int selection_start() const { return std::min(anchor, caret); }
    int selection_end() const { return std::max(anchor, caret); }
};

// The states of the process's edit controls. A control is used only by the thread that owns it;
// the lock guards the map itself.
class EditStates {
public:
    // The pointer is used after the lock is released. It stays valid while other controls come and
    // go, until erase or create is called for the same window.
    EditState* find(HWND window) {
        std::lock_guard lock(mutex_);
        auto found = states_.find(window);
        return found == states_.end() ? nullptr : found->second.get();
    }
    EditState& create(HWND window) {
        std::lock_guard lock(mutex_);
        auto& state = states_[window];
        state = std::make_unique<EditState>();
        return *state;
    }
    void erase(HWND window) {
        std::lock_guard lock(mutex_);
        states_.erase(window);
    }

private:
    std::mutex mutex_;
    std::map<HWND, std::unique_ptr<EditState>> states_;
};

EditStates& edit_states() {
    static EditStates states;
    return states;
}

// With "a" followed by one surrogate pair (3 units), position 2 becomes 1 and position 99 becomes
// 3.
int clamp_position(const std::u16string& text, int position) {
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    // Never between the two units of a surrogate pair.
    if (position > 0 && position < static_cast<int>(text.size()) &&
        is_low_surrogate(text[position]) && is_high_surrogate(text[position - 1])) {
        --position;
    }
    return position;
}

// In "ab\r\n" the step back from 4 first reaches 3, the '\n', and then goes on to 2, so the caret
// never stops inside the line break.
int previous_position(const std::u16string& text, int position) {
    if (position <= 0) {
        return 0;
    }
    --position;
    if (position > 0 && is_low_surrogate(text[position]) && is_high_surrogate(text[position - 1])) {
        --position;
    }
    // "\r\n" is one line break.
    if (position > 0 && text[position] == u'\n' && text[position - 1] == u'\r') {
        --position;
    }
    return position;
}

// The mirror of previous_position: from 2 in "ab\r\n" it goes to 4. At the end it returns the
// size, which Delete relies on to see that nothing follows.
int next_position(const std::u16string& text, int position) {
    const int size = static_cast<int>(text.size());
    if (position >= size) {
        return size;
    }
    const char16_t unit = text[position];
    ++position;
    if (position < size && ((is_high_surrogate(unit) && is_low_surrogate(text[position])) ||
                            (unit == u'\r' && text[position] == u'\n'))) {
        ++position;
    }
    return position;
}

// Measures without a width limit. An empty run or a failed measurement counts as 0 pixels.
int text_width(HDC dc, const char16_t* text, int count) {
    SIZE size{};
    if (count <= 0 || !GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, &size)) {
        return 0;
    }
    return size.cx;
}

// The result is at least 1 because paint divides the client height by it.
int line_height(HDC dc) {
    TEXTMETRICW metrics{};
    return GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

// The lines of a multi-line control: its hard breaks, each wrapped at the width after its last
// blank that fits (or, without one, after the last character that fits).
std::vector<Line> wrap_lines(HDC dc, const std::u16string& text, int width) {
    std::vector<Line> lines;
    const int size = static_cast<int>(text.size());
    int start = 0;
    for (;;) {
        int end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        int piece = start;
        // The body runs at least once, so an empty line between two breaks still gives an entry of
        // length 0. Empty text gives one such entry too, so the result is never empty and callers
        // may index the caret's line.
        do {
            int fit = end - piece;
            // Without a positive width nothing is measured and fit stays at the whole rest, so
            // only hard breaks divide the text.
            if (fit > 0 && width > 0) {
                SIZE unused{};
                GetTextExtentExPointW(dc, text.data() + piece, end - piece, width, &fit, nullptr,
                                      &unused);
            }
            int length = fit;
            if (piece + fit < end) {
                // Break after the last blank that fits; else keep at least one character.
                int blank = fit;
                // If 8 units of "hello world" fit, the search goes back from "hello wo" to the
                // blank at index 5 and stops at 6: the line is "hello " and the next piece starts
                // at "world".
                while (blank > 0 && text[piece + blank - 1] != u' ') {
                    --blank;
                }
                length = blank > 0 ? blank : std::max(1, fit);
                // The cut may fall inside a surrogate pair, and clamping moves it back. If that
                // leaves nothing, the whole pair is taken although it is too wide; a length of 0
                // would keep this loop from ending.
                length = clamp_position(text, piece + length) - piece;
                if (length <= 0) {
                    length = next_position(text, piece) - piece;
                }
            } else {
                length = end - piece;
            }
            lines.push_back({piece, length});
            piece += length;
        } while (piece < end);
        if (end >= size) {
            break;
        }
        start = end + (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1);
        // Text that ends in a break has one more, empty line, on which the caret can stand after
        // the break.
        if (start >= size) {
            lines.push_back({start, 0});
            break;
        }
    }
    return lines;
}

// Takes the last line that starts at or before the position. With lines starting at 0 and 6,
// position 5 is on the first and position 6 on the second, so a position at a wrap belongs to the
// lower line.
std::size_t line_of(const std::vector<Line>& lines, int position) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].start <= position) {
            index = i;
        }
    }
    return index;
}

// The caret is one pixel wide up to 191 dots per inch and two from 192.
int caret_width_of(HDC dc) {
    return std::max(1, GetDeviceCaps(dc, LOGPIXELSY) / 96);
}

// The lines of a multi-line control as drawn: wrapped where a caret still fits beside them.
std::vector<Line> control_lines(HDC dc, HWND window, const EditState& state) {
    RECT client{};
    GetClientRect(window, &client);
    // The widths come from the font selected in dc, so callers must select the control's font
    // first; otherwise the wrapping would not match what is drawn.
    return wrap_lines(dc, state.text, client.right - client.left - caret_width_of(dc));
}

// The position on the line above (-1) or below (+1) the caret's that lies nearest below the
// caret's x; the caret stays where it is on the first or last line.
int position_on_next_line(HWND window, const EditState& state, int direction) {
    // No paint is under way when a key arrives, so a memory DC with the control's font does the
    // measuring.
    HDC dc = CreateCompatibleDC(nullptr);
    if (state.font) {
        SelectObject(dc, state.font);
    }
    const std::vector<Line> lines = control_lines(dc, window, state);
    const auto line = static_cast<int>(line_of(lines, state.caret));
    const int target = line + direction;
    int position = state.caret;
    if (target >= 0 && target < static_cast<int>(lines.size())) {
        const Line from = lines[static_cast<std::size_t>(line)];
        const Line to = lines[static_cast<std::size_t>(target)];
        // The caret's x is the width of the text before it on its own line. It is worked out
        // afresh for each key press, so passing through a short line loses the earlier column.
        const int x = text_width(dc, state.text.data() + from.start, state.caret - from.start);
        int fit = 0;
        SIZE unused{};
        if (to.length > 0) {
            GetTextExtentExPointW(dc, state.text.data() + to.start, to.length, x, &fit, nullptr,
                                  &unused);
        }
        position = clamp_position(state.text, to.start + fit);
    }
    DeleteDC(dc);
    return position;
}

void notify_change(HWND window) {
    // The low word, where a control's id would go, is 0, so the parent has to tell controls apart
    // by the handle in lParam.
    SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE),
                 reinterpret_cast<LPARAM>(window));
}

// Must be the last thing a handler does with the control. The notification is sent, not posted, so
// the parent's code runs before this returns, and if it destroys the control the EditState is
// gone.
void changed(HWND window, bool text_changed) {
    // No background erase is asked for, as paint fills the whole client area itself.
    InvalidateRect(window, nullptr, FALSE);
    if (text_changed) {
        notify_change(window);
    }
}

// With "abcd", anchor 3 and caret 1, replacing by "x" removes 2 units from 1, giving "axd" with
// anchor and caret both at 2. An empty replacement just deletes.
void replace_selection(EditState& state, std::u16string_view with) {
    const int start = state.selection_start();
    state.text.replace(static_cast<std::size_t>(start),
                       static_cast<std::size_t>(state.selection_end() - start), with);
    state.anchor = state.caret = start + static_cast<int>(with.size());
}

void type_character(HWND window, EditState& state, char16_t character) {
    switch (character) {
    case u'\b':
        if (state.anchor == state.caret) {
            if (state.caret == 0) {
                return;
            }
            // With nothing selected, Backspace first selects the character before the caret, so
            // one deletion path serves both cases and "\r\n" or a surrogate pair goes as a whole.
            // At position 0 it returns early and the parent hears nothing.
            state.anchor = previous_position(state.text, state.caret);
        }
        replace_selection(state, {});
        break;
    case u'\r':
        if (!state.multi_line) {
            return;
        }
        replace_selection(state, u"\r\n");
        break;
    default:
        // Other control characters (Tab, Esc, Ctrl+letter) type nothing.
        if (character < 0x20 || character == 0x7F) {
            return;
        }
        replace_selection(state, std::u16string_view(&character, 1));
        break;
    }
    changed(window, true);
}

void press_key(HWND window, EditState& state, WPARAM key) {
    switch (key) {
    case VK_LEFT:
        state.caret = previous_position(state.text, state.caret);
        break;
    case VK_RIGHT:
        state.caret = next_position(state.text, state.caret);
        break;
    case VK_UP:
    case VK_DOWN:
        if (!state.multi_line) {
            return;
        }
        state.caret = position_on_next_line(window, state, key == VK_UP ? -1 : 1);
        break;
    case VK_HOME:
        state.caret = 0;
        break;
    case VK_END:
        state.caret = static_cast<int>(state.text.size());
        break;
    case VK_DELETE:
        if (state.anchor == state.caret) {
            // Only the caret moves here, so the next character becomes the selection. At the end
            // of the text it cannot move, the two stay equal, and no EN_CHANGE is sent.
            state.caret = next_position(state.text, state.caret);
        }
        if (state.anchor != state.caret) {
            replace_selection(state, {});
            changed(window, true);
        }
        return;
    default:
        return;
    }
    // A movement key drops the selection: the caret moves from its own end of it, and the anchor
    // follows.
    state.anchor = state.caret;
    changed(window, false);
}

// Each call makes its own brush and must delete it, or every paint would leak GDI objects.
void fill(HDC dc, RECT rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Draws units [first, first + count) of the text from x on the line at top; the selected part
// in the inverted colours.
void draw_line(HDC dc, const EditState& state, Line line, int x, int top, int height, int right) {
    const COLORREF text_color = GetTextColor(dc);
    const COLORREF back_color = GetBkColor(dc);
    // Clamping both ends to the line makes a selection elsewhere empty here: for a line of units 0
    // to 5, a selection from 10 to 12 becomes 5 to 5.
    const int selection_start =
        std::clamp(state.selection_start(), line.start, line.start + line.length);
    const int selection_end =
        std::clamp(state.selection_end(), line.start, line.start + line.length);
    const char16_t* units = state.text.data();
    const int pieces[4] = {line.start, selection_start, selection_end, line.start + line.length};
    int left = x;
    for (int piece = 0; piece < 3; ++piece) {
        const int count = pieces[piece + 1] - pieces[piece];
        if (count <= 0) {
            continue;
        }
        const int width = text_width(dc, units + pieces[piece], count);
        RECT box{left, top, std::max(left + width, right), top + height};
        if (piece == 1) {
            fill(dc, {left, top, left + width, top + height}, text_color);
            SetTextColor(dc, back_color);
        }
        DrawTextW(dc, units + pieces[piece], count, &box,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        // Restored after each piece, since the piece after the selection and the caret in paint
        // use the DC's text colour.
        SetTextColor(dc, text_color);
        left += width;
    }
}

void paint(HWND window, EditState& state) {
    PAINTSTRUCT paint_record{};
    HDC dc = BeginPaint(window, &paint_record);
    if (!dc) {
        return;
    }
    RECT client{};
    GetClientRect(window, &client);
    // The parent may set the DC's text and background colours while it answers, so this comes
    // before any drawing. A null answer means a white background.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLOREDIT,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    if (!brush) {
        brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    FillRect(dc, &client, brush);
    if (state.font) {
        SelectObject(dc, state.font);
    }
    SetBkMode(dc, TRANSPARENT);

    const int width = client.right - client.left;
    const int height = line_height(dc);
    const int caret_width = caret_width_of(dc);
    const bool focused = GetFocus() == window;
    int caret_x = 0;
    int caret_y = 0;
    if (state.multi_line) {
        const std::vector<Line> lines = control_lines(dc, window, state);
        const int caret_line = static_cast<int>(line_of(lines, state.caret));
        const int visible = std::max(1, (client.bottom - client.top) / height);
        state.first_line = std::clamp(state.first_line, caret_line - visible + 1, caret_line);
        for (int i = state.first_line; i < static_cast<int>(lines.size()); ++i) {
            const int top = (i - state.first_line) * height;
            if (top >= client.bottom) {
                break;
            }
            draw_line(dc, state, lines[static_cast<std::size_t>(i)], 0, top, height, width);
        }
        const Line& line = lines[static_cast<std::size_t>(caret_line)];
        caret_x = text_width(dc, state.text.data() + line.start, state.caret - line.start);
        caret_y = (caret_line - state.first_line) * height;
    } else {
        const int total = text_width(dc, state.text.data(), static_cast<int>(state.text.size()));
        const int caret_at = text_width(dc, state.text.data(), state.caret);
        // Keep the caret in view, and no more scrolled than the text needs.
        state.scroll_x =
            std::max(std::min(state.scroll_x, caret_at), caret_at + caret_width - width);
        // With width 100, caret width 1 and the caret at the end of 150 pixels of text, the offset
        // becomes 51 and the caret is drawn at 99. When the text shrinks to 80 pixels, the upper
        // limit is 0 and the text slides back.
        state.scroll_x = std::clamp(state.scroll_x, 0, std::max(0, total + caret_width - width));
        draw_line(dc, state, {0, static_cast<int>(state.text.size())}, -state.scroll_x, 0, height,
                  width);
        caret_x = caret_at - state.scroll_x;
    }
    // The caret is only a filled bar, drawn last so that it lies over the text. It appears or goes
    // away by a repaint, which is why both focus messages invalidate the window.
    if (focused) {
        fill(dc, {caret_x, caret_y, caret_x + caret_width, caret_y + height}, GetTextColor(dc));
    }
    EndPaint(window, &paint_record);
}

int copy_text(const std::u16string& text, LPWSTR buffer, int units) {
    if (!buffer || units <= 0) {
        return 0;
    }
    // One unit is kept for the terminator, which the result does not count: "hello" into a buffer
    // of 4 gives "hel" and 3.
    const int count = std::min(static_cast<int>(text.size()), units - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

LRESULT edit_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        EditState& state = edit_states().create(window);
        state.multi_line = (create->style & ES_MULTILINE) != 0;
        // The window's name becomes the first text, without an EN_CHANGE to the parent.
        if (create->lpszName) {
            state.text = create->lpszName;
        }
        return 0;
    }
    EditState* state = edit_states().find(window);
    // Messages that arrive before WM_CREATE or after WM_DESTROY find no state and get the default
    // handling.
    if (!state) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_DESTROY:
        edit_states().erase(window);
        return 0;
    case WM_SETTEXT:
        // A null lParam clears the text. Caret and scroll return to the start, and the parent is
        // told even when the new text equals the old.
        state->text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : u"";
        state->anchor = state->caret = 0;
        state->scroll_x = state->first_line = 0;
        changed(window, true);
        return TRUE;
    case WM_GETTEXT:
        return copy_text(state->text, reinterpret_cast<LPWSTR>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_SETFONT:
        // Only the handle is kept and the control never deletes it, so the font must live as long
        // as the control draws with it.
        state->font = reinterpret_cast<HFONT>(wparam);
        if (LOWORD(static_cast<DWORD_PTR>(lparam))) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case EM_SETSEL: {
        const int size = static_cast<int>(state->text.size());
        // The cast through 32 bits makes 0xFFFFFFFF count as -1 whatever the width of WPARAM.
        // Start 0 with end -1 selects everything, and a start beyond the end is allowed and puts
        // the caret before the anchor.
        const auto start = static_cast<int>(static_cast<std::int32_t>(wparam));
        const auto end = static_cast<int>(static_cast<std::int32_t>(lparam));
        if (start == -1) {
            state->anchor = state->caret;
        } else {
            state->anchor = clamp_position(state->text, start);
            state->caret = end == -1 ? size : clamp_position(state->text, end);
        }
        changed(window, false);
        return 0;
    }
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(state->selection_start());
        const auto end = static_cast<DWORD>(state->selection_end());
        if (wparam) {
            *reinterpret_cast<DWORD*>(wparam) = start;
        }
        if (lparam) {
            *reinterpret_cast<DWORD*>(lparam) = end;
        }
        // Each word holds only the low 16 bits, so position 70000 reads as 4464 here; the DWORDs
        // behind the pointers get the full value.
        return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case WM_CHAR:
        type_character(window, *state, static_cast<char16_t>(wparam));
        return 0;
    case WM_KEYDOWN:
        press_key(window, *state, wparam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(window, *state);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

void register_edit_class() {
    WNDCLASSW window_class{};
    // The class gets no background brush; paint does the filling.
    window_class.lpfnWndProc = edit_proc;
    window_class.lpszClassName = edit_class_name;
    // Fails harmlessly when the class is registered already.
    RegisterClassW(&window_class);
}

} // namespace ce
