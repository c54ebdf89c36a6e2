// Fixture for the task switcher: a scratch device on a headless screen at 96 dpi (scale shift 0),
// the application whose client area the switcher measures, the model whose bus it hears, a skin
// built here with the "FormTask" and "TaskListElement" templates, and stand-in programs started
// from the device's Windows folder as the running tasks.
//
// Layout of the fixture skin: "btnBack" at the top left (40 x 20), the list below it from y 40;
// each row is 70 high with six cells 60 apart, each cell a 58 x 50 task button over a 58 x 20
// stop button.
#pragma once

#include "ce/kernel/module.h"
#include "ce/user/window.h"
#include "model/system_model.h"
#include "shell/forms/form_task.h"
#include "shell/forms/task_list_element.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/input_events.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/nodes/vlist_node.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_device.h"
#include "tests/support/skin_file_builder.h"
#include "tests/support/spawned_process.h"
#include "tests/support/standin_install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace task_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SkinElementSource;
using test::SkinFileBuilder;

inline constexpr int list_top = 40;
inline constexpr int row_height = 70;
inline constexpr int cell_pitch = 60;

class TaskSwitcherTest : public testing::Test {
protected:
    TaskSwitcherTest() {
        test::install_standin(fs::path(HP_BIN_DIR).parent_path() / "device" / "Windows",
                              device.host("Windows"));
    }
    ~TaskSwitcherTest() override {
        form.reset();
        programs.clear();
    }

    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }
    SkinElementSource placed(const std::u16string& type, const std::u16string& id, int x, int y,
                             int width, int height) {
        return test::placed_element(s, type, id, x, y, width, height);
    }

    SkinElementSource cell(int i, bool with_busy_image) {
        SkinElementSource holder = placed(u"node", u"ptr", 0, 0, 32, 32);
        holder.child(typed(u"icon", u"iconnode"));
        if (with_busy_image) {
            holder.child(typed(u"node", u"iphoneWait"));
        }
        SkinElementSource button = placed(u"button", u"tasknodebtn", 0, 0, 58, 50);
        button.child(holder);
        button.child(placed(u"text", u"text", 0, 34, 58, 16));
        SkinElementSource root =
            placed(u"node", u"button" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                   i * cell_pitch, 0, 58, row_height);
        root.child(button);
        root.child(placed(u"button", u"stop", 0, 50, 58, 20));
        return root;
    }

    // The switcher's templates; a row template whose last cell lacks its busy image on request.
    SkinFileBuilder templates(bool complete_rows = true) {
        SkinFileBuilder builder;
        SkinElementSource form_template;
        form_template.string(u"id", s(u"FormTask"));
        form_template.child(placed(u"button", u"btnBack", 0, 0, 40, 20));
        SkinElementSource list = typed(u"vlist", u"listTasks");
        list.point(u"border_min", 0, list_top);
        form_template.child(list);
        form_template.child(typed(u"node", u"border"));
        builder.element(u"FormTask", form_template);
        SkinElementSource row;
        row.string(u"id", s(u"row"));
        row.point(u"design_size", 0, row_height);
        for (int i = 0; i < TaskListElement::cell_count; ++i) {
            row.child(cell(i, complete_rows || i < TaskListElement::cell_count - 1));
        }
        builder.element(u"TaskListElement", row);
        builder.font(u"12");
        return builder;
    }

    // Starts the application on a screen of that width and loads the skin.
    void start(int screen_width, SkinFileBuilder builder) {
        screen.emplace("CE_SCREEN", std::to_string(screen_width) + "x480@96");
        application = std::make_unique<Application>(u"Hearthpane");
        application->enter_direct_mode(0);
        model = std::make_unique<SystemModel>(GetModuleHandleW(nullptr));
        s.add_to(builder);
        builder.write(device.host("Program Files/Hearthpane/skins/bin/tasks.skin"));
        ScreenInfo info;
        info.width = screen_width;
        info.height = 480;
        info.dpi = 96;
        ASSERT_TRUE(properties.load_skin(u"%app_path%/skins/bin/tasks.skin", info));
    }
    void start(int screen_width = 240) { start(screen_width, templates()); }

    void open() {
        form = std::make_unique<FormTask>(properties);
        form->on_show();
        form->show({10, 10});
        frame();
    }
    // A frame of the form stack: ticked, then drawn at the size of the client area.
    void frame() {
        application->fit_to_client(*form);
        form->tick(0.02);
        application->capture_form(*form);
    }

    // Starts a stand-in and waits until its window exists.
    test::SpawnedProcess& run(const std::string& window_class, const std::string& title,
                              const std::vector<std::string>& options = {}) {
        return test::start_standin(programs, device.host("Windows"), window_class, title, options);
    }

    TaskListElement& row(int r) {
        for (const auto& item : form->list()->rows()) {
            if (item->index == r) {
                return dynamic_cast<TaskListElement&>(*item);
            }
        }
        ADD_FAILURE() << "no live row " << r;
        return dynamic_cast<TaskListElement&>(*form->list()->rows().front());
    }
    static Node& cell_node(TaskListElement& row, int i, const std::u16string& name) {
        Node* cell = row.find_child(u"button" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        Node* node = cell->find_child(name);
        EXPECT_NE(node, nullptr) << "cell " << i;
        return *node;
    }

    // A tap (press and release) at the point of the form.
    void tap(int x, int y) {
        form->pointer_button(PointerEvent{x, y, pen_time, 0, true, false});
        pen_time += 50;
        form->pointer_button(PointerEvent{x, y, pen_time, 0, false, false});
        pen_time += 50;
    }
    void tap_cell(int r, int i) { tap(i * cell_pitch + 20, list_top + r * row_height + 20); }
    void tap_stop(int r, int i) { tap(i * cell_pitch + 20, list_top + r * row_height + 60); }

    test::ScratchDevice device;
    std::optional<test::ScopedEnv> screen;
    std::unique_ptr<Application> application;
    std::unique_ptr<SystemModel> model;
    ShellNodeTypes shell_types;
    test::StringPool s;
    Properties properties;
    std::unique_ptr<FormTask> form;
    std::vector<std::unique_ptr<test::SpawnedProcess>> programs;
    std::uint32_t pen_time = 1000;
};

} // namespace task_test
