// The shell's one window on the phone: the model singleton. The program's entry makes exactly one,
// after the Application and before the shell's controller, and destroys it after every form and
// icon is gone; everybody else reaches it through SystemModel::instance. It owns the event bus
// (ModelBus), over which forms and icons hear what changed, and the telephony line monitor
// (LineManager).
//
// The bus comes first among the bases so that a second model ends the process before it touches
// telephony; LineManager stays the first base with virtual operations.
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/user/window.h"
#include "model/icon_holder.h"
#include "model/line_manager.h"
#include "model/model_bus.h"

#include <string>

class SystemModel : public ModelBus, public LineManager {
public:
    // The program's resource number of its own icon.
    static constexpr WORD application_icon_id = 130;

    // A second model while one exists ends the process.
    explicit SystemModel(HINSTANCE instance);
    ~SystemModel() override;
    SystemModel(const SystemModel&) = delete;
    SystemModel& operator=(const SystemModel&) = delete;

    // The one model, or null before its construction and after its destruction.
    static SystemModel* instance();

    // The module handle given to the constructor.
    HINSTANCE hinstance() const { return module_instance_; }
    // The program's icon (resource 130 of its module), or null when the module has none. Shown
    // by icons that have none of their own.
    HICON application_icon() const { return application_icon_.get(); }

private:
    // Only tells the log whether the line holds a call; nothing reaches the user interface.
    void on_caller_id(TelephoneLine& line, const std::u16string& number) override;

    IconHolder application_icon_;
    HINSTANCE module_instance_;
};
