#include "model/line_manager.h"

#include "model/line_callback.h"

LineManager::LineManager(HINSTANCE instance) {
    LINEINITIALIZEEXPARAMS params{};
    params.dwTotalSize = sizeof params;
    params.dwNeededSize = sizeof params;
    params.dwUsedSize = 0;
    params.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    if (lineInitializeEx(&line_app_, instance, LineCallbackFunc, u"Dudezuved", &device_count_,
                         &api_version_, &params) != 0) {
        line_app_ = 0;
        device_count_ = 0;
    }
    for (DWORD id = 0; id < device_count_; ++id) {
        lines_.push_back(std::make_unique<TelephoneLine>(*this, id));
    }
}

LineManager::~LineManager() {
    if (line_app_ != 0) {
        for (auto& line : lines_) {
            if (line->line_handle() != 0) {
                lineClose(line->line_handle());
            }
            line.reset();
        }
        lineShutdown(line_app_);
        line_app_ = 0;
    }
    lines_.clear();
}

void LineManager::on_caller_id(TelephoneLine& /*line*/, const std::u16string& /*number*/) {}
