// The base part of the application's window object: the one per process that owns the module
// handle, the window-class name, the active-object scheduler and the message being dispatched.
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/user/messages.h"

#include <memory>
#include <string>

class CActiveScheduler;

class ApplicationBase {
public:
    // A second one in the process ends the process.
    ApplicationBase(HINSTANCE instance, const std::u16string& name);
    virtual ~ApplicationBase();
    ApplicationBase(const ApplicationBase&) = delete;
    ApplicationBase& operator=(const ApplicationBase&) = delete;

    HINSTANCE instance_handle() const { return instance_; }
    CActiveScheduler* scheduler() const { return scheduler_.get(); }
    // "TessaroClass_" + name: the main window's class and the handshake mutex's name.
    const std::u16string& class_name() const { return class_name_; }
    const std::u16string& name() const { return name_; }

protected:
    // Filled by the message loop; its time stamp is the time of every pointer event.
    MSG& current_message() { return current_message_; }

private:
    HINSTANCE instance_;
    std::u16string class_name_;
    std::u16string name_;
    std::unique_ptr<CActiveScheduler> scheduler_;
    MSG current_message_{};
};
