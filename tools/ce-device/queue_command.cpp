// ce-device queue: writes one-byte messages into a message queue as its programs do, or reads a
// queue as a reader would and prints what arrives.
#include "command.h"

#include "ce/kernel/last_error.h"
#include "ce/kernel/msg_queue.h"
#include "ce/locale/utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ce_device {
namespace {

// The bounds the device's programs open their lock queue with.
constexpr DWORD max_messages = 10;
// Sets the largest message size requested when opening either end, and through it the size of the
// read buffer.
constexpr DWORD max_message = 274;
constexpr DWORD write_timeout_ms = 1000;

// Opens one end of the named queue, for reading or for writing. On failure the message has already
// been printed, so callers just return 1; on success the caller owns the handle and must close it.
HANDLE open_queue(const char* name, bool read_access) {
    const std::u16string wide = ce::from_utf8(name);
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, max_messages, max_message,
                            read_access ? TRUE : FALSE};
    HANDLE queue = CreateMsgQueue(wide.c_str(), &options);
    if (!queue) {
        std::fprintf(stderr, "ce-device queue: cannot open '%s' (error %u)\n", name,
                     static_cast<unsigned>(GetLastError()));
    }
    return queue;
}

// The first character must be a digit because strtoul would also take leading blanks and signs,
// and would turn "-1" into a huge value. The value is overwritten even when the result is false,
// so use it only after true.
bool parse_number(const char* text, unsigned long limit, unsigned long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && value <= limit;
}

// All words are converted before the queue is opened: "1 2 300" returns 2 and writes nothing, not
// even the 1 and the 2.
int write_bytes(const char* name, std::span<char*> bytes) {
    std::vector<BYTE> codes;
    for (char* text : bytes) {
        unsigned long value = 0;
        if (!parse_number(text, 255, value)) {
            std::fprintf(stderr, "ce-device queue write: '%s' is no byte (0-255)\n", text);
            return 2;
        }
        codes.push_back(static_cast<BYTE>(value));
    }
    HANDLE queue = open_queue(name, false);
    if (!queue) {
        return 1;
    }
    int status = 0;
    for (BYTE code : codes) {
        if (!WriteMsgQueue(queue, &code, 1, write_timeout_ms, 0)) {
            // The error code is saved first, because later calls may replace it.
            const DWORD error = GetLastError();
            std::fprintf(stderr, "ce-device queue write: %u not written: %s (error %u)\n",
                         static_cast<unsigned>(code),
                         error == ERROR_PIPE_NOT_CONNECTED ? "no reader"
                         : error == ERROR_TIMEOUT          ? "queue full"
                                                           : "failed",
                         static_cast<unsigned>(error));
            // Stops at the first refusal; messages written before it are not taken back. Leaving
            // by break rather than return keeps the close below on every path.
            status = 1;
            break;
        }
    }
    CloseMsgQueue(queue);
    return status;
}

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. The caller
// must make sure that four bytes exist from the offset on.
DWORD field(const BYTE* data, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Builds the whole line before printing it. A single byte of 65 prints as "1 byte: 41 (65)".
void print_message(const BYTE* data, DWORD size, DWORD flags) {
    std::string line = std::to_string(size) + (size == 1 ? " byte:" : " bytes:");
    for (DWORD i = 0; i < size; ++i) {
        // Room for a blank, two hex digits and the terminating null.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", data[i]);
        line += hex;
    }
    if (size == 1) {
        // The size check covers the fixed reads at offsets 0 and 4 and the text from offset 12.
        // Messages of 2 to 15 bytes, and empty ones, get no interpretation.
        line += " (" + std::to_string(data[0]) + ")";
    } else if (size >= 16) {
        // Read as the power manager's broadcast record.
        char head[80];
        std::snprintf(head, sizeof head, " (power broadcast: message %u, flags 0x%08x, state \"",
                      static_cast<unsigned>(field(data, 0)), static_cast<unsigned>(field(data, 4)));
        std::u16string state;
        // Joins two bytes, low one first, into each UTF-16 unit. The text ends at a zero unit or
        // at the end of the message, and an odd last byte is ignored.
        for (DWORD i = 12; i + 1 < size; i += 2) {
            char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0) {
                break;
            }
            state += unit;
        }
        line += head + ce::to_utf8(state) + "\")";
    }
    if (flags & MSGQUEUE_MSGALERT) {
        line += " alert";
    }
    std::printf("%s\n", line.c_str());
    // Flushing makes each message appear at once even when the output goes to a pipe or a file,
    // where it would otherwise wait in the buffer.
    std::fflush(stdout);
}

// The timeout applies to each wait, not to the whole run, so a queue that stays busy keeps the
// loop going. Running out of messages is the normal end and exits with 0.
int read_messages(const char* name, DWORD timeout_ms) {
    HANDLE queue = open_queue(name, true);
    if (!queue) {
        return 1;
    }
    std::vector<BYTE> buffer(2 * max_message);
    for (;;) {
        DWORD size = 0;
        DWORD flags = 0;
        if (!ReadMsgQueue(queue, buffer.data(), static_cast<DWORD>(buffer.size()), &size,
                          timeout_ms, &flags)) {
            break;
        }
        print_message(buffer.data(), size, flags);
    }
    CloseMsgQueue(queue);
    return 0;
}

int run(std::span<char*> args);

} // namespace

extern const Command queue_command;
const Command queue_command{
    "queue", "write one-byte messages into a message queue, or read one and print them",
    "queue write NAME BYTE... | queue read NAME [TIMEOUT_MS]\n\n"
    "write: opens NAME as a writer and writes each BYTE (0-255) as a message of its own,\n"
    "       waiting up to a second for room; fails at the first message refused\n"
    "       (no reader, queue full).\n"
    "read:  opens NAME as a reader and prints each message as it arrives, one line each,\n"
    "       until none comes within TIMEOUT_MS (default 1000). Beside a running reader,\n"
    "       each message goes to whichever reader takes it first.",
    run};

namespace {

int run(std::span<char*> args) {
    if (args.size() >= 3 && std::strcmp(args[0], "write") == 0) {
        return write_bytes(args[1], args.subspan(2));
    }
    if ((args.size() == 2 || args.size() == 3) && std::strcmp(args[0], "read") == 0) {
        unsigned long timeout = 1000;
        // The limit stops one short of 0xFFFFFFFF, which is INFINITE for Windows waits, so a
        // reader cannot be told to wait forever by number.
        if (args.size() == 3 && !parse_number(args[2], 0xFFFFFFFEul, timeout)) {
            return usage_error(queue_command);
        }
        return read_messages(args[1], static_cast<DWORD>(timeout));
    }
    return usage_error(queue_command);
}

} // namespace
} // namespace ce_device
