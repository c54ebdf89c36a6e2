// The telephony line monitor at the base of the system model: initialises the platform's
// telephony with event delivery through a hidden window of the constructing (user-interface)
// thread, keeps one TelephoneLine per line device, and hands every caller-id report to
// on_caller_id. Its events arrive from that thread's message loop.
#pragma once

#include "ce/tapi/line.h"
#include "model/telephone_line.h"

#include <memory>
#include <string>
#include <vector>

class LineManager {
public:
    // `instance`: the application's module instance handle. Telephony that cannot be initialised
    // leaves a manager without handle and lines.
    explicit LineManager(HINSTANCE instance);
    // Closes the open lines and shuts telephony down.
    virtual ~LineManager();
    LineManager(const LineManager&) = delete;
    LineManager& operator=(const LineManager&) = delete;

    // Called on every caller-id report, with the caller's number (empty when none came).
    virtual void on_caller_id(TelephoneLine& line, const std::u16string& number);

    DWORD api_version() const { return api_version_; }
    HLINEAPP line_app() const { return line_app_; }
    DWORD device_count() const { return device_count_; }
    // One per line device, index = device id.
    const std::vector<std::unique_ptr<TelephoneLine>>& lines() const { return lines_; }

private:
    DWORD api_version_ = 0x20002;
    HLINEAPP line_app_ = 0;
    DWORD device_count_ = 0;
    std::vector<std::unique_ptr<TelephoneLine>> lines_;
};
