#include "shell/form_main.h"

#include "model/applet_info.h"
#include "model/model_event.h"
#include "model/system_model.h"
#include "platform/buffered_output_stream.h"
#include "platform/byte_buffer.h"
#include "platform/file_replacement.h"
#include "platform/file_stream.h"
#include "platform/log.h"
#include "platform/memory_input_stream.h"
#include "platform/memory_output_stream.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "shell/home/pages_file.h"
#include "shell/icons/applet_icon.h"
#include "shell/icons/icon_factory.h"
#include "shell/nodes/icon_page.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/key_code.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/app/stopwatch.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/node/skin_tree_errors.h"
#include "skin_ui/nodes/button_node.h"
#include "skin_ui/nodes/multi_node.h"
#include "skin_ui/nodes/progress_node.h"
#include "skin_ui/nodes/text_node.h"
#include "skin_ui/skin/properties.h"

#include "ce/files/file_system.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* settings_key = "HKEY_CURRENT_USER\\Software\\TALO\\Hearthpane";
constexpr const char16_t* pages_path = u"%app_path%/pages.db";
constexpr const char16_t* refused_pages_path = u"%app_path%/pages.db.bad";

// The icons of a first start, in their order on page 0.
constexpr std::array<const char16_t*, 9> default_icons{
    u"plus", u"phone", u"sms", u"task", u"email", u"battery", u"profile", u"clock", u"memory"};

// Shortcuts to these programs join the default page.
constexpr std::array<const char16_t*, 7> default_programs{
    u"wmplayer", u"pword", u"pxl", u"calc", u"fexplore", u"notes", u"iexplore"};

bool is_default_program(const std::u16string& base) {
    for (const char16_t* program : default_programs) {
        if (base == program) {
            return true;
        }
    }
    return false;
}

// The record types whose parameter is the shortcut the icon was made from.
bool takes_link_path(const std::u16string& type) {
    static constexpr std::array<const char16_t*, 12> types{
        u"link",   u"battery",    u"sms",     u"email", u"phone",  u"calendar",
        u"memory", u"activesync", u"profile", u"ie",    u"camera", u"clock"};
    for (const char16_t* word : types) {
        if (type == word) {
            return true;
        }
    }
    return false;
}

std::u16string program_base(const std::u16string& target) {
    return strip_extension(get_file_name(target));
}

// The whole file, or nothing when it cannot be read to its size.
std::optional<ByteBuffer> read_whole(FileStream& file) {
    const int size = file.size();
    ByteBuffer contents(size);
    if (size > 0 && file.read(contents.mutable_data(), size) != size) {
        return std::nullopt;
    }
    return contents;
}

// Whether the file already holds exactly the bytes the page would save.
bool file_holds_layout(const std::u16string& path, const IconPage& page) {
    MemoryOutputStream layout;
    if (!page.save(layout)) {
        return false;
    }
    FileStream file(path, FileStream::mode_read);
    if (!file.is_open() || file.size() != static_cast<int>(layout.bytes().size())) {
        return false;
    }
    const std::optional<ByteBuffer> contents = read_whole(file);
    return contents && std::equal(layout.bytes().begin(), layout.bytes().end(), contents->data());
}

// A refused file is kept for whoever wants to look at it, replacing one refused earlier.
void keep_aside(const std::u16string& path) {
    const std::u16string from = expand_path(path);
    const std::u16string to = expand_path(refused_pages_path);
    ce::replace_file(from.c_str(), to.c_str());
}

} // namespace

FormMain::FormMain(Properties& store)
    : SkinObserver(store)
    , applet_picker_(store)
    , task_switcher_(store)
    , contact_picker_(store)
    , contact_card_(store)
    , tutorial_(store)
    , home_menu_(store, *this, reload_form_)
    , state_timer_(*this)
    , about_(store, u"1.0")
    , reload_form_(store) {
    Stopwatch watch;
    load(store);
    bool first = false;
    if (reg_get_bool(settings_key, u"First", &first)) {
        first_run_ = first;
    }
    get_log() << u"load FormMain fill page " << watch.elapsed() << u"\n";
    send_state_changed();
    state_timer_.start(state_period_seconds);
}

FormMain::~FormMain() {
    save_pages();
    leave_form_stack();
}

void FormMain::leave_form_stack() {
    Application* application = Application::instance();
    if (!application) {
        return;
    }
    const std::array<Element*, 8> owned{&applet_picker_, &task_switcher_, &contact_picker_,
                                        &contact_card_,  &tutorial_,      &home_menu_.menu(),
                                        &about_,         &reload_form_};
    for (Element* form : owned) {
        application->remove_form(form, false);
    }
}

void FormMain::reload_skin(Properties& store) {
    load(store);
}

void FormMain::load(Properties& store) {
    if (!load_named(store, u"FormMain")) {
        throw zendro::NodeNotFoundInSkin{u"FormMain"};
    }
    require_child(page_, *this, u"page");
    require_child(top_buttons_, *this, u"top_buttons");
    require_button(battery_button_, *top_buttons_, u"btnBattery", this);
    require_child(battery_normal_, *battery_button_, u"battery_normal", this);
    require_child(battery_pressed_, *battery_button_, u"battery_pressed", this);
    require_button(profiles_, *top_buttons_, u"chkProfiles", &profile_listener_);
    require_button(time_button_, *top_buttons_, u"btnTime", this);
    require_button(operator_button_, *top_buttons_, u"btnOperator", this);
    require_child(signal_normal_, *top_buttons_, u"signal_strength_normal", this);
    require_child(signal_pressed_, *top_buttons_, u"signal_strength_pressed", this);
    require_child(lock_panel_, *this, u"lockpanel");
    require_child(lock_time_, *lock_panel_, u"time");
    require_child(lock_day_, *lock_panel_, u"dayofweek");
    require_child(lock_month_year_, *lock_panel_, u"monthyear");
    require_button(slider_, *lock_panel_, u"slider", this);
    require_child(slider_text_, *lock_panel_, u"text");
    require_child(wifi_, *this, u"nodeWiFi");
    require_child(bluetooth_, *this, u"nodeBluetooth");

    slider_text_->set_text(store.translate(u"SLIDE_TO_UNLOCK"));
    // A reload while locked keeps the lock: the new skin's panel shows at once, its slider at the
    // new resting place.
    slider_rest_x_ = slider_x_ = slider_->border_min().x;
    show_lock(locked_);
    battery_button_->set_enabled(false);
    time_button_->set_enabled(false);
    operator_button_->set_enabled(false);
    profiles_->set_enabled(false);

    require_child(drag_panel_, *this, u"dragpanel");
    require_button(back_button_, *drag_panel_, u"btnBack", this);
    require_child(drag_text_, *drag_panel_, u"dragtext");
    drag_text_->set_text(store.translate(u"FIRST_DRAG_TEXT"));
    drag_panel_->set_visible(false);

    layout_grid();
    load_pages();
    if (!plus_present_) {
        append_icon(0, u"plus", AppletInfo{});
    }
    if (!task_present_) {
        append_icon(0, u"task", AppletInfo{});
    }
    save_pages();
    refresh_status();
}

void FormMain::layout_grid() {
    const ScreenInfo screen = read_screen_info();
    const double scale = 1.0 / static_cast<double>(1 << observed().shift());
    const int width = static_cast<int>(screen.width * scale);
    const int height = static_cast<int>(screen.height * scale);
    const int columns = width / 60;
    const int rows = height / 72;
    const int per_page = std::min(columns * rows, (height / 60) * (width / 72));
    if (screen.orientation >= 0 && screen.orientation <= 3) {
        page_->set_grid(columns, rows, per_page);
    }
}

bool FormMain::load_pages() {
    FileStream file(pages_path, FileStream::mode_read);
    if (!file.is_open() || file.size() <= 0) {
        fill_default_page();
        return true;
    }
    const std::optional<ByteBuffer> contents = read_whole(file);
    if (!contents) {
        return true;
    }
    MemoryInputStream stream(*contents);
    const std::optional<std::vector<PageRecord>> records = read_page_records(stream);
    if (!records) {
        get_log() << u"pages.db refused, kept as pages.db.bad\n";
        keep_aside(pages_path);
        fill_default_page();
        return false;
    }
    for (const PageRecord& record : *records) {
        if (record.page >= 0) {
            place_record(record.type, record.parameter, record.page);
        }
    }
    return true;
}

void FormMain::place_record(const std::u16string& type, const std::u16string& parameter, int page) {
    AppletInfo record;
    if (type == u"plus" || type == u"task") {
        if (append_icon(page, type, record)) {
            (type == u"plus" ? plus_present_ : task_present_) = true;
        }
    } else if (takes_link_path(type)) {
        record.link_path = parameter;
        append_icon(page, type, record);
    } else if (type == u"setting") {
        record.cpl_key = parameter;
        append_icon(page, type, record);
    } else if (type == u"contact") {
        int id = 0;
        if (parse_int(parameter, id)) {
            record.contact.id = id;
            append_icon(page, type, record);
        }
    }
}

bool FormMain::append_icon(int page, const std::u16string& type, const AppletInfo& record) {
    auto icon = make_icon(type, record);
    if (!icon) {
        return false;
    }
    page_->insert(page, page_->count(page), std::move(icon));
    return true;
}

// A skin that cannot build an icon costs that icon only: the form, and the bus handler that asked
// for it, go on without it.
std::unique_ptr<AppletIcon> FormMain::make_icon(const std::u16string& type,
                                                const AppletInfo& record) {
    try {
        return create_icon(type, observed(), record, true);
    } catch (const zendro::NodeNotFoundInSkin& error) {
        get_log() << u"icon " << type << u" left out: " << zendro::describe(error) << u"\n";
    } catch (const zendro::NodeNotFound& error) {
        get_log() << u"icon " << type << u" left out: " << zendro::describe(error) << u"\n";
    } catch (const zendro::NodeNotRegistered& error) {
        get_log() << u"icon " << type << u" left out: " << zendro::describe(error) << u"\n";
    }
    return nullptr;
}

void FormMain::fill_default_page() {
    for (const char16_t* type : default_icons) {
        if (append_icon(0, type, AppletInfo{})) {
            if (std::u16string_view(type) == u"plus") {
                plus_present_ = true;
            } else if (std::u16string_view(type) == u"task") {
                task_present_ = true;
            }
        }
    }
    SystemModel* model = SystemModel::instance();
    if (!model) {
        return;
    }
    model->load_links();
    std::u16string calendar;
    model->calendar_path(calendar);
    for (const auto& [key, link] : model->links()) {
        const std::u16string base = program_base(link.target);
        AppletInfo record;
        record.link_path = link.link_path;
        if (is_default_program(base)) {
            append_icon(0, base == u"iexplore" ? u"ie" : u"link", record);
        } else if (base == u"poutlook") {
            std::u16string command;
            const bool is_calendar = !calendar.empty() && link.target == calendar &&
                                     model->read_link(command, link.link_path) == u"calendar";
            append_icon(0, is_calendar ? u"calendar" : u"link", record);
        }
    }
}

bool FormMain::save_pages() {
    // The file is replaced only when the layout differs from it: every load saves the layout it
    // has just read, and replacing a file makes the file system write it out at once.
    if (page_ != nullptr && file_holds_layout(pages_path, *page_)) {
        FileReplacement::discard_leftover(pages_path);
        return true;
    }
    FileReplacement file(pages_path);
    if (!file.is_open()) {
        return true;
    }
    bool saved = false;
    {
        BufferedOutputStream stream(file, 4096);
        saved = page_ != nullptr && page_->save(stream);
        saved = stream.flush() && saved;
    }
    if (saved) {
        file.commit();
    }
    return saved;
}

void FormMain::on_event(const ModelEvent& event) {
    if (event.has(ModelFlag::show_plus_menu)) {
        home_menu_.show_plus_menu(event.point);
    }
    if (event.has(ModelFlag::applets_chosen)) {
        add_chosen_applets(event);
    }
    if (event.has(ModelFlag::contacts_chosen)) {
        add_chosen_contacts(event);
    }
    if (event.has(ModelFlag::show_tasks)) {
        task_switcher_.on_show();
        task_switcher_.show(event.point);
    }
    if (event.has(ModelFlag::show_contact)) {
        if (SystemModel* model = SystemModel::instance()) {
            Contact contact;
            model->contact_by_id(contact, event.contact_id);
            if (contact.id != 0) {
                contact_card_.show(contact, event.point);
            }
        }
    }
    if (event.has(ModelFlag::state_changed)) {
        refresh_status();
        tell_daemon_again();
    }
    if (event.has(ModelFlag::resolution_changed)) {
        layout_grid();
    }
    if (event.has(ModelFlag::show_profile_menu)) {
        home_menu_.show_profile_menu();
    }
}

bool FormMain::on_profile_pressed(Node& node) {
    return home_menu_.on_profile_pressed(node);
}

bool FormMain::ProfileButtonListener::on_click(Node& button, const ButtonClick& /*click*/) {
    return form_.on_profile_pressed(button);
}

void FormMain::show_about() {
    if (Application* application = Application::instance()) {
        application->push_form(&about_, false, true);
    }
}

void FormMain::show_applet_picker(const std::u16string& kind) {
    SystemModel* model = SystemModel::instance();
    if (!model) {
        return;
    }
    applet_picker_.show(kind == u"setting" ? model->settings() : model->links(), kind);
}

void FormMain::show_contact_picker() {
    contact_picker_.show();
}

void FormMain::show_sound_mode(int mode) {
    sound_mode_ = mode;
    profiles_->set_state(mode, false);
}

void FormMain::add_chosen_applets(const ModelEvent& event) {
    SystemModel* model = SystemModel::instance();
    if (!model) {
        return;
    }
    std::u16string calendar, activesync, camera, browser;
    model->calendar_path(calendar);
    model->activesync_path(activesync);
    model->camera_path(camera);
    model->browser_path(browser);
    std::u16string power, memory, clock;
    model->power_applet(power);
    model->memory_applet(memory);
    model->clock_applet(clock);

    const int page = page_->current_page();
    for (const std::u16string& key : event.applet_keys) {
        std::u16string type;
        AppletInfo record;
        if (event.kind == u"link") {
            const auto found = model->links().find(key);
            const AppletInfo link = found == model->links().end() ? AppletInfo{} : found->second;
            std::u16string command;
            auto named = [&](const char16_t* word, const char16_t* name) {
                type = word;
                record = AppletInfo{};
                record.type = word;
                record.name = name;
                record.link_path = link.link_path;
            };
            if (!calendar.empty() && link.target == calendar &&
                model->read_link(command, link.link_path) == u"calendar") {
                named(u"calendar", u"Calendar");
            } else if (link.type == u"phone" || link.type == u"sms" || link.type == u"email") {
                type = link.type;
                record = link;
            } else if (!activesync.empty() && activesync == link.target) {
                named(u"activesync", u"ActiveSync");
            } else if (!camera.empty() && camera == link.target) {
                named(u"camera", u"Camera");
            } else if (!browser.empty() && browser == link.target) {
                named(u"ie", u"IE");
            } else {
                type = u"link";
                record = link;
            }
        } else if (event.kind == u"setting") {
            const auto found = model->settings().find(key);
            const AppletInfo setting =
                found == model->settings().end() ? AppletInfo{} : found->second;
            auto named = [&](const char16_t* word, const char16_t* name) {
                type = word;
                record = AppletInfo{};
                record.type = word;
                record.name = name;
            };
            if (!power.empty() && power == setting.cpl_key) {
                named(u"battery", u"Battery");
            } else if (!memory.empty() && memory == setting.cpl_key) {
                named(u"memory", u"Memory");
            } else if (!clock.empty() && clock == setting.cpl_key) {
                named(u"clock", u"Clock");
            } else if (setting.type == u"profile") {
                type = u"profile";
                record = setting;
            } else {
                type = u"setting";
                record = setting;
            }
        } else {
            continue;
        }
        append_icon(page, type, record);
    }
    save_pages();
}

void FormMain::add_chosen_contacts(const ModelEvent& event) {
    SystemModel* model = SystemModel::instance();
    if (!model) {
        return;
    }
    const int page = page_->current_page();
    for (const std::int32_t id : event.contact_ids) {
        if (event.kind != u"contact") {
            continue;
        }
        const auto found = model->contacts().find(id);
        append_icon(page, u"contact",
                    found == model->contacts().end() ? AppletInfo{} : found->second);
    }
    save_pages();
}

bool FormMain::on_key(const KeyEvent& event) {
    switch (event.code) {
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::Enter:
        page_->stop_drag_mode();
        return true;
    default:
        return false;
    }
}

void FormMain::life_cycle(double dt) {
    Element::tick(dt);
    spring_back_slider();
    if (first_run_ && page_->in_edit_mode()) {
        show_drag_panel(true);
        first_run_ = false;
        reg_set_dword(settings_key, u"First", 0);
    }
}

// While locked the keys stay held and the pages disabled, whatever the hint does.
void FormMain::show_drag_panel(bool show) {
    drag_panel_->set_visible(show);
    if (Application* application = Application::instance()) {
        application->grab_input(show || locked_);
    }
    page_->set_enabled(!show && !locked_);
}

bool FormMain::on_click(Node& button, const ButtonClick& /*click*/) {
    if (&button == back_button_) {
        show_drag_panel(false);
    }
    return true;
}

void FormMain::invoke(void* sender, void* /*value*/) {
    if (sender != &state_timer_) {
        return;
    }
    send_state_changed();
    state_timer_.start(state_period_seconds);
}

void FormMain::send_state_changed() {
    if (SystemModel* model = SystemModel::instance()) {
        model->notify(ModelEvent{ModelFlag::state_changed});
    }
}

void FormMain::show_tutorial(bool show) {
    page_->stop_drag_mode();
    tutorial_.on_show();
    tutorial_.show(show);
}
