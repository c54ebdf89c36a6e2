#include "skin_ui/skin/picture_loads.h"

#include "ce/kernel/helper_thread.h"
#include "skin_ui/picture/bmp_reader.h"

#include <system_error>
#include <utility>

PictureLoads::PictureLoads(std::vector<std::u16string> files)
    : loads_(std::make_unique<Load[]>(files.size()))
    , count_(files.size()) {
    for (std::size_t i = 0; i < count_; ++i) {
        loads_[i].file = std::move(files[i]);
    }
    if (count_ < 2 || !ce::helpers_run_beside()) {
        return;
    }
    try {
        helper_ = ce::start_helper_thread([this] { read_from_the_end(); });
    } catch (const std::system_error&) {
        // Without a helper every file is read by take().
    }
}

PictureLoads::~PictureLoads() {
    stopping_.store(true, std::memory_order_relaxed);
    if (helper_.joinable()) {
        helper_.join();
    }
}

void PictureLoads::read_from_the_end() {
    for (std::size_t i = count_; i-- > 0 && !stopping_.load(std::memory_order_relaxed);) {
        Load& load = loads_[i];
        int expected = unread;
        // Where the taker has come, it has every file before too.
        if (!load.state.compare_exchange_strong(expected, read_by_helper,
                                                std::memory_order_acquire)) {
            return;
        }
        load.picture = read_565(load.file);
        load.state.store(helper_done, std::memory_order_release);
    }
}

std::optional<Picture> PictureLoads::take(std::size_t index) {
    if (index >= count_) {
        return std::nullopt;
    }
    Load& load = loads_[index];
    int state = unread;
    if (load.state.compare_exchange_strong(state, read_by_taker, std::memory_order_acquire)) {
        return read_565(load.file);
    }
    if (state == helper_done) {
        load.state.store(read_by_taker, std::memory_order_relaxed);
        return std::move(load.picture);
    }
    if (state == read_by_helper) {
        // Read here too rather than waited for: the helper may be off the processor for a while
        // on a busy machine. What it reads is dropped.
        return read_565(load.file);
    }
    return std::nullopt; // taken before
}
