#include "platform/active_object.h"

#include "platform/active_scheduler.h"
#include "platform/fatal_error.h"
#include "platform/wide_text.h"

#include <string>

namespace {

std::atomic<int> next_id{1};

} // namespace

CActive::CActive()
    : id_(next_id.fetch_add(1)) {}

CActive::~CActive() {
    if (active_) {
        fatal_error(u"CActive::~CActive()",
                    u"Active object " + widened(std::to_string(id_)) + u" is already active");
    }
}

void CActive::set_active() {
    CActiveScheduler::instance()->set_active(*this);
}

void CActive::notify() {
    CActiveScheduler::instance()->notify(*this);
}

void CActive::cancel() {
    if (active_) {
        CActiveScheduler::instance()->cancel(*this);
    }
}
