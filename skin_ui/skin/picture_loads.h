// The pictures of a skin's files, read by two threads at once. The thread that loads the skin
// takes them in order, and a helper thread reads them from the last file back; each file is read
// by whichever thread comes to it first, and the loading thread never waits for the helper: a
// file the helper is in the middle of it reads as well. Reading the pictures is most of a skin's
// loading, and of a shell's start. Nothing is logged from the helper, so the log reads as for one
// thread reading in order.
#pragma once

#include "skin_ui/picture/picture.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class PictureLoads {
public:
    // The files are read_565 names (without ".bmp"). The helper starts when there are two or more
    // and the process may run on more than one processor.
    explicit PictureLoads(std::vector<std::u16string> files);
    // Waits for the helper to finish the file it is reading; it reads no other.
    ~PictureLoads();
    PictureLoads(const PictureLoads&) = delete;
    PictureLoads& operator=(const PictureLoads&) = delete;

    // What read_565 gives for file `index`; each file is taken once.
    std::optional<Picture> take(std::size_t index);

private:
    enum State : int { unread, read_by_helper, read_by_taker, helper_done };
    struct Load {
        std::u16string file;
        std::atomic<int> state{unread};
        std::optional<Picture> picture;
    };

    void read_from_the_end();

    std::unique_ptr<Load[]> loads_;
    std::size_t count_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread helper_;
};
