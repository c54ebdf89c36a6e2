#include "model/system_model.h"

#include "ce/kernel/resource_module.h"
#include "ce/user/window_class_resources.h"
#include "platform/buffered_output_stream.h"
#include "platform/byte_buffer.h"
#include "platform/file_replacement.h"
#include "platform/file_stream.h"
#include "platform/log.h"
#include "platform/memory_input_stream.h"

SystemModel::SystemModel(HINSTANCE instance)
    : ModelBus(this)
    , LineManager(instance)
    , contacts_source_(*this)
    , module_instance_(instance) {
    restore_icon_cache();
    application_icon_ =
        IconHolder(LoadIconW(module_instance_, MAKEINTRESOURCEW(application_icon_id)));
}

// Libraries go before the icon cache's icons are forgotten; the application icon is destroyed by
// its holder, the members in reverse order, then the line monitor and the bus.
SystemModel::~SystemModel() {
    save_icon_cache();
    libraries_.clear();
}

SystemModel* SystemModel::instance() {
    return registered_model();
}

void SystemModel::on_caller_id(TelephoneLine& line, const std::u16string& /*number*/) {
    get_log() << u"SystemModel::on_caller_id call=" << (line.call_handle() != 0) << u"\n";
}

std::u16string SystemModel::icon_cache_path() {
    return u"%app_path%/settings_cache.db";
}

// A missing, empty or short file leaves the cache empty.
void SystemModel::restore_icon_cache() {
    FileStream file(icon_cache_path(), FileStream::mode_read);
    if (!file.is_open()) {
        return;
    }
    int size = file.size();
    if (size <= 0) {
        return;
    }
    ByteBuffer contents(size);
    if (file.read(contents.mutable_data(), size) != size) {
        return;
    }
    MemoryInputStream stream(contents);
    icon_cache_.load(stream);
}

// The new file replaces the old one only once every byte of it is written, so that a full disk
// or a killed shell leaves the last good file rather than a cut one.
void SystemModel::save_icon_cache() {
    FileReplacement file(icon_cache_path());
    if (!file.is_open()) {
        return;
    }
    BufferedOutputStream stream(file, 4096);
    if (icon_cache_.save(stream) && stream.flush()) {
        file.commit();
    }
}
