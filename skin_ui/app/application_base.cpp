/*
 * Brings up COM and the active-object scheduler for the window object built on top, refuses a
 * second instance, and takes both down in reverse.
 */
#include "skin_ui/app/application_base.h"

#include "ce/com/com.h"
#include "platform/active_scheduler.h"
#include "platform/fatal_error.h"
#include "skin_ui/app/single_instance.h"

namespace {

ApplicationBase* registered = nullptr;

} // namespace

ApplicationBase::ApplicationBase(HINSTANCE instance, const std::u16string& name)
    : instance_(instance)
    , class_name_(u"TessaroClass_" + name)
    , name_(name) {
    if (registered) {
        fatal_error(u"Singleton::Singleton()", u"Singleton is already instantiated");
    }
    registered = this;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    scheduler_ = std::make_unique<CActiveScheduler>(instance_, class_name_);
}

ApplicationBase::~ApplicationBase() {
    // Reset by hand because members are destroyed only after this body, which would be after
    // CoUninitialize.
    scheduler_.reset();
    SingleInstance::show_running_instance_close_bracket();
    class_name_.clear();
    name_.clear();
    CoUninitialize();
    registered = nullptr;
}
