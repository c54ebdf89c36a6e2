#include "platform/log.h"

#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/string_ops.h"
#include "platform/wide_text.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

FileLogStream::FileLogStream(const std::u16string& path, int mode) {
    file_.emplace(path, mode);
    if (file_->size() == 0) {
        const unsigned char byte_order_mark[] = {0xFF, 0xFE};
        file_->write(byte_order_mark, sizeof byte_order_mark);
    }
}

void FileLogStream::write(const char16_t* first, const char16_t* last) {
    if (file_) {
        file_->write(first, static_cast<int>((last - first) * sizeof(char16_t)));
    }
}

void FileLogStream::flush() {
    if (file_) {
        file_->flush();
    }
}

void FileLogStream::close() {
    file_.reset();
}

LockedFileLogStream::LockedFileLogStream(const std::u16string& path)
    : file_(path, FileStream::mode_create) {}

void LockedFileLogStream::write(const char16_t* first, const char16_t* last) {
    CriticalSectionLock guard(lock_);
    file_.write(first, last);
}

void LockedFileLogStream::flush() {
    CriticalSectionLock guard(lock_);
    file_.flush();
}

void LockedFileLogStream::close() {
    CriticalSectionLock guard(lock_);
    file_.close();
}

namespace {

constexpr std::string_view log_key = "HKEY_CURRENT_USER\\Software\\TALO";

// The current sink and the switch are read without a lock by every log statement. A replacement
// is made under `replacing`, and a file sink it replaces is closed but never freed: another thread
// may still hold it from an earlier get_log. Switches are a developer's hand on the registry, so
// the kept sinks stay few.
struct LogState {
    std::atomic<LogStream*> current{nullptr};
    std::atomic<bool> enabled{false};
    std::mutex replacing;
    NullLogStream null_stream;
    std::unique_ptr<LockedFileLogStream> file;
    std::vector<std::unique_ptr<LockedFileLogStream>> retired;
};

// Never destroyed: the log is used up to the very end of the process, by any thread.
LogState& log_state() {
    static LogState* state = new LogState;
    return *state;
}

// The sink of a switched-off log: text for it need not be made at all.
bool discards(const LogStream& log) {
    return &log == &log_state().null_stream;
}

void write_text(LogStream& log, const std::u16string& text) {
    log.write(text.data(), text.data() + text.size());
}

void write_narrow(LogStream& log, const std::string& text) {
    std::u16string wide;
    widen(wide, text.data(), text.data() + text.size());
    write_text(log, wide);
}

} // namespace

LogStream& get_log() {
    DWORD value = 0;
    reg_get_dword(log_key, u"Log", value);
    const bool wanted = value != 0;

    LogState& state = log_state();
    // The switch is read before the sink: a replacement clears the sink before it changes the
    // switch, so a matching switch never comes with the sink of the other state.
    if (state.enabled.load() == wanted) {
        if (LogStream* current = state.current.load()) {
            return *current;
        }
    }
    // The file name is made before the lock is taken: its first expansion may end in a
    // fatal_error, which logs through here again.
    const std::u16string path = wanted ? u"/Temp/" + expand_path(u"%app_name%.txt") : u"";
    std::lock_guard lock(state.replacing);
    if (LogStream* current = state.current.load(); current && state.enabled.load() == wanted) {
        return *current; // another thread made it meanwhile
    }
    state.current.store(nullptr);
    if (state.file) {
        state.file->close(); // before a new one empties the same file
        state.retired.push_back(std::move(state.file));
    }
    state.enabled.store(wanted);
    LogStream* made = &state.null_stream;
    if (wanted) {
        state.file = std::make_unique<LockedFileLogStream>(path);
        made = state.file.get();
    }
    state.current.store(made);
    return *made;
}

bool is_log_enabled() {
    return log_state().enabled.load();
}

LogStream& operator<<(LogStream& log, const char16_t* text) {
    log.write(text, text + std::char_traits<char16_t>::length(text));
    return log;
}

LogStream& operator<<(LogStream& log, std::u16string text) {
    write_text(log, text);
    return log;
}

LogStream& operator<<(LogStream& log, const char* text) {
    if (discards(log)) {
        return log;
    }
    std::u16string wide;
    widen(wide, text, text + std::strlen(text));
    write_text(log, wide);
    return log;
}

LogStream& operator<<(LogStream& log, int value) {
    if (discards(log)) {
        return log;
    }
    write_narrow(log, format_int(value));
    return log;
}

LogStream& operator<<(LogStream& log, double value) {
    if (discards(log)) {
        return log;
    }
    write_narrow(log, format_double(value));
    return log;
}

LogStream& operator<<(LogStream& log, bool value) {
    write_text(log, bool_name(value));
    return log;
}

LogStream& operator<<(LogStream& log, Point point) {
    if (discards(log)) {
        return log;
    }
    write_narrow(log, format_int(point.x) + " " + format_int(point.y));
    return log;
}
