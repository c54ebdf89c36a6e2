// The process-wide log. It is off unless the DWORD "Log" under HKEY_CURRENT_USER\Software\TALO is
// non-zero; the switch is read again at every get_log, so it can be flipped on a running device.
// When on, text goes unbuffered into the UTF-16 file \Temp\<module file name>.txt, made anew (FF FE
// first) each time the log is switched on. Callers compose their lines from pieces and end them
// with "\n" themselves; the log adds nothing of its own.
#pragma once

#include "platform/critical_section.h"
#include "platform/file_stream.h"
#include "platform/point.h"

#include <optional>
#include <string>

class LogStream {
public:
    virtual ~LogStream() = default;
    // Writes the UTF-16 units [first, last).
    virtual void write(const char16_t* first, const char16_t* last) = 0;
    // Pushes what was written to storage.
    virtual void flush() = 0;
};

class NullLogStream : public LogStream {
public:
    void write(const char16_t* /*first*/, const char16_t* /*last*/) override {}
    void flush() override {}
};

// A log file written straight through, one platform write per `write`. A file that cannot be
// opened leaves the stream writing nothing.
class FileLogStream : public LogStream {
public:
    // Opens the file (a FileStream open mode) and writes the byte-order mark FF FE into it when it
    // is empty.
    FileLogStream(const std::u16string& path, int mode);
    void write(const char16_t* first, const char16_t* last) override;
    void flush() override;
    // Closes the file; later writes and flushes do nothing.
    void close();

private:
    std::optional<FileStream> file_;
};

// A log file made anew (an existing one is emptied), each write and flush under a lock so that
// the text of one write never mixes with another thread's.
class LockedFileLogStream : public LogStream {
public:
    explicit LockedFileLogStream(const std::u16string& path);
    void write(const char16_t* first, const char16_t* last) override;
    void flush() override;
    // Closes the file once no write is under way; later writes and flushes do nothing.
    void close();

private:
    FileLogStream file_;
    CriticalSection lock_; // declared last, so it goes first
};

// The current sink, made anew when the switch has changed since the last call. A sink that a
// switch replaces stays valid (writing nothing), so a reference taken before the switch may still
// be written to.
LogStream& get_log();
// The switch as get_log last saw it; reads nothing.
bool is_log_enabled();

// Each writes its value as one piece of text. Strings must be NUL-terminated.
LogStream& operator<<(LogStream& log, const char16_t* text);
LogStream& operator<<(LogStream& log, std::u16string text);
// Widened one byte to one unit.
LogStream& operator<<(LogStream& log, const char* text);
// Decimal, as "%d".
LogStream& operator<<(LogStream& log, int value);
// As "%f": six digits after the point.
LogStream& operator<<(LogStream& log, double value);
// "true" or "false".
LogStream& operator<<(LogStream& log, bool value);
// x and y in decimal, separated by one blank.
LogStream& operator<<(LogStream& log, Point point);
