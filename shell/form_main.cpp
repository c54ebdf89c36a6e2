#include "shell/form_main.h"

#include "daemon/queue_message.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/log.h"
#include "platform/write_queue.h"
#include "skin_ui/app/application.h"
#include "skin_ui/node/skin_tree_errors.h"

FormMain::FormMain(Properties& store) {
    if (!root_.load_named(store, u"FormMain")) {
        throw zendro::NodeNotFoundInSkin{u"FormMain"};
    }
}

FormMain::~FormMain() = default;

void FormMain::set_lock(bool on) {
    get_log() << u"lock value=" << on << u"\n";
    if (Application* application = Application::instance()) {
        application->grab_input(on);
    }
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(ModelEvent{ModelFlag::close_forms});
    }
    WriteQueue queue(lock_queue_name);
    if (on) {
        if (queue.create()) {
            queue.write_message(MESSAGE_RUNLOCKDONE);
        }
    } else {
        get_log() << u"queue create\n";
        if (queue.create()) {
            get_log() << u"queue write\n";
            queue.write_message(MESSAGE_RUNLOCKEXIT);
        }
    }
}

void FormMain::show_tutorial(bool show) {
    get_log() << u"FormMain::show_tutorial " << show << u"\n";
}
