// The shell's one window on the phone: the model singleton. The program's entry makes exactly one,
// after the Application and before the shell's controller, and destroys it after every form and
// icon is gone; everybody else reaches it through SystemModel::instance. It owns the event bus
// (ModelBus), over which forms and icons hear what changed, the telephony line monitor
// (LineManager), the contacts source, the registries of launchable items (shortcuts,
// control-panel items, contacts) and the icon cache.
//
// The bus comes first among the bases so that a second model ends the process before it touches
// telephony; LineManager stays the first base with virtual operations.
//
// Its operations are grouped by concept over several files: device state and launch actions
// (system_model_device.cpp), shortcuts and icons (system_model_links.cpp), control-panel items
// (system_model_settings.cpp) and contacts (system_model_contacts.cpp).
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/user/window.h"
#include "model/applet_info.h"
#include "model/contacts_listener.h"
#include "model/contacts_source.h"
#include "model/icon_cache.h"
#include "model/icon_holder.h"
#include "model/library_holder.h"
#include "model/line_manager.h"
#include "model/model_bus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class SystemModel : public ModelBus, public LineManager, public virtual ContactsListener {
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

    // --- Device state: read from the system at every call; the registry's defaults when a value
    // is missing or of another type.

    // The battery's life percentage x 0.01; 2.55 when the system has no information.
    double battery_level();
    // Physical and virtual memory in use, as fractions; returns the virtual one.
    double memory_load(double& physical, double& virtual_memory);
    // 0 ring, 1 vibrate, 2 silent (also when the sound functions are missing).
    int sound_mode();
    // 0 ring, 1 vibrate, anything else silent; nothing when the sound functions are missing.
    void set_sound_mode(int mode);
    // Today's local day of the week, 0 Monday .. 6 Sunday.
    int day_of_week();
    // The same for a date of the Gregorian calendar (month 1..12).
    static int day_of_week(int year, int month, int day);
    int unread_email_count();
    int unread_sms_count();
    int missed_call_count();
    // The network operator's name, or the fallback; also written to `out`.
    std::u16string operator_name(std::u16string& out, const std::u16string& fallback);
    double signal_strength();
    bool network_connected();
    bool bluetooth_connected();
    // The desktop-sync connection.
    bool desktop_connected();

    // --- Program paths: each writes the path and returns true.
    bool calendar_path(std::u16string& out);
    bool activesync_path(std::u16string& out);
    bool camera_path(std::u16string& out);
    bool browser_path(std::u16string& out);

    // --- Launch actions. Each lets the frame loop sleep until input first, so that the started
    // program gets the processor (send_sms not when the vendor's chat program takes it).
    bool make_call(const std::u16string& number);
    void send_sms(const std::u16string& number);
    void send_email(const std::u16string& address);
    void open_web_page(const std::u16string& address);
    // Dials through the phone library; false without the library, its entry or when refused.
    bool make_phone_call(const std::u16string& number);
    // LoadLibraryW of the expanded path; null on failure.
    static HMODULE load_library(const std::u16string& path);

    // --- Shortcuts and icons.

    // The shell's file icon of the path (taken as it is); null on failure.
    HICON load_file_icon(const std::u16string& path);
    HICON cached_icon(const std::u16string& key) const;
    // Adds load_file_icon(key) to the cache under the key.
    HICON add_file_icon(const std::u16string& key);
    // The program a shortcut starts, every redirection followed, lower-cased; also in `out`.
    std::u16string read_link_target(std::u16string& out, const std::u16string& link_path);
    // The shortcut's command with at most one redirection, for matching names; also in `out`.
    std::u16string read_link(std::u16string& out, const std::u16string& link_path);
    // read_link_target through the cache: a path is read once in the life of the model.
    std::u16string link_target(std::u16string& out, const std::u16string& link_path);
    // Adds the Start menu's shortcuts and the built-in applets to the links map.
    void load_links();
    const std::map<std::u16string, AppletInfo>& links() const { return links_; }
    IconCache& icon_cache() { return icon_cache_; }

    // --- Control-panel items.

    // Scans the Windows folder's control-panel libraries into the settings map.
    void load_settings();
    // One library's applets into the settings map.
    void load_cpl(const std::u16string& library_path);
    // The record of a key ("cplmain.cpl,3"), loaded on demand; an empty record when it cannot be
    // had. `icon` receives the applet's icon whenever a record with a cpl key is returned.
    AppletInfo setting(AppletInfo& out, const std::u16string& key, HICON& icon);
    // The key of the power, memory and clock applets; false (key untouched) when none is found.
    bool power_applet(std::u16string& key);
    bool memory_applet(std::u16string& key);
    bool clock_applet(std::u16string& key);
    const std::map<std::u16string, AppletInfo>& settings() const { return settings_; }

    // --- Contacts.

    // Reads every contact of the store into the contacts map.
    void load_contacts();
    // The contact of that id: from the map, else read from the store (and stored when found);
    // an empty contact when it is not there. Also written to `out`.
    Contact contact_by_id(Contact& out, std::int32_t id);
    // First and last name with a blank between, else the one there is, else the company; also
    // written to `out`.
    static std::u16string display_name(std::u16string& out, const Contact& contact);
    const std::map<std::int32_t, AppletInfo>& contacts() const { return contacts_; }
    ContactsSource& contacts_source() { return contacts_source_; }

private:
    // Only tells the log whether the line holds a call; nothing reaches the user interface.
    void on_caller_id(TelephoneLine& line, const std::u16string& number) override;

    // The path of the icon cache's file.
    static std::u16string icon_cache_path();
    void restore_icon_cache();
    void save_icon_cache();

    IconHolder application_icon_;
    ContactsSource contacts_source_;
    std::map<std::u16string, AppletInfo> settings_;
    std::map<std::u16string, AppletInfo> links_;
    std::map<std::int32_t, AppletInfo> contacts_;
    IconCache icon_cache_;
    std::map<std::u16string, std::u16string> link_targets_;
    // Each control-panel library loaded so far, by path; a null holder when loading failed.
    std::map<std::u16string, std::unique_ptr<LibraryHolder>> libraries_;
    HINSTANCE module_instance_;
};
