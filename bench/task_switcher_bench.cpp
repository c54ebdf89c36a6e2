// Opening the task switcher over 30 running programs, beside one full-frame copy (memcpy of
// 480 x 640 RGB565) in the same run. One opening is what a tap on the task icon costs: the
// re-show, the list of running programs read with their icons and sorted, the grid's rows made
// and the switcher's first frame drawn; the switcher is then taken off the stack again. The
// programs are stand-ins, each a process with one window, in a device root of the bench's own.
// Printed: an opening's cost in full-frame copies.
#include "bench_programs.h"
#include "ce/kernel/module.h"
#include "ce/user/messages.h"
#include "ce/user/window.h"
#include "interleaved_runs.h"
#include "model/system_model.h"
#include "ratio_reporter.h"
#include "shell/forms/form_task.h"
#include "shell/shell_node_types.h"
#include "skin_ui/app/application.h"
#include "skin_ui/app/screen_info.h"
#include "skin_ui/skin/properties.h"
#include "tests/support/skin_file_builder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SkinElementSource;
using test::SkinFileBuilder;

constexpr int program_count = 30;
constexpr int width = 480;
constexpr int height = 640;

// A fresh device root with the stand-in program, made the CE_ROOT.
class BenchDevice {
public:
    BenchDevice() {
        std::string pattern = (fs::temp_directory_path() / "hp-task-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            return;
        }
        root_ = pattern;
        const fs::path built = HP_DEVICE_ROOT;
        std::error_code error;
        fs::create_directories(root_ / "Windows", error);
        fs::create_directories(root_ / "Temp", error);
        fs::create_directories(root_ / "Program Files/Hearthpane/skins/bin", error);
        for (const char* name : {"standin.exe", "standin.exe.res", "outres.dll", "ceshell.dll"}) {
            fs::copy(built / "Windows" / name, root_ / "Windows" / name,
                     fs::copy_options::recursive, error);
        }
        made_ = !error;
        ::setenv("CE_ROOT", root_.c_str(), 1);
    }
    ~BenchDevice() {
        std::error_code error;
        if (!root_.empty()) {
            fs::remove_all(root_, error);
        }
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    bool made() const { return made_; }
    fs::path host(const std::string& relative) const { return root_ / relative; }

private:
    fs::path root_;
    bool made_ = false;
};

// A stand-in program with its window, ended and reaped when it goes.
class Standin {
public:
    Standin(const fs::path& program, const std::string& title) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = start_program(program, {"--class", "BenchProgram", "--title", title}, fds[1]);
        ::close(fds[1]);
        output_ = fds[0];
    }
    ~Standin() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;

    // True once the program's window exists; false when its output ended or 20 s passed.
    bool ready() {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{output_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) {
                continue;
            }
            char chunk[64];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0) {
                return false;
            }
            text.append(chunk, static_cast<std::size_t>(got));
            if (text.find("ready\n") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// The switcher's templates: a back button and the list; rows of six cells, each a task button
// (icon holder with the icon and the busy image, and the title) over a stop button.
class SwitcherSkin {
public:
    SkinFileBuilder build() {
        SkinFileBuilder builder;
        SkinElementSource form;
        form.string(u"id", s(u"FormTask"));
        form.child(placed(u"button", u"btnBack", 0, 0, 40, 20));
        SkinElementSource list = typed(u"vlist", u"listTasks");
        list.point(u"border_min", 0, 40);
        form.child(list);
        form.child(typed(u"node", u"border"));
        builder.element(u"FormTask", form);
        SkinElementSource row;
        row.string(u"id", s(u"row"));
        row.point(u"design_size", 0, 70);
        for (int i = 0; i < 6; ++i) {
            SkinElementSource holder = placed(u"node", u"ptr", 13, 0, 32, 32);
            holder.child(typed(u"icon", u"iconnode"));
            holder.child(typed(u"node", u"iphoneWait"));
            SkinElementSource button = placed(u"button", u"tasknodebtn", 0, 0, 58, 50);
            button.child(holder);
            SkinElementSource title = placed(u"text", u"text", 0, 34, 58, 16);
            title.font(u"font", 0);
            button.child(title);
            SkinElementSource cell =
                placed(u"node", u"button" + std::u16string(1, static_cast<char16_t>(u'0' + i)),
                       static_cast<std::int16_t>(i * 60), 0, 58, 70);
            cell.child(button);
            cell.child(placed(u"button", u"stop", 0, 50, 58, 20));
            row.child(cell);
        }
        builder.element(u"TaskListElement", row);
        builder.font(u"12");
        s.add_to(builder);
        return builder;
    }

private:
    SkinElementSource typed(const std::u16string& type, const std::u16string& id) {
        return test::typed_element(s, type, id);
    }
    SkinElementSource placed(const std::u16string& type, const std::u16string& id, int x, int y,
                             int width, int height) {
        return test::placed_element(s, type, id, x, y, width, height);
    }

    test::StringPool s;
};

// The programs, the shell's application, model and skin, and the switcher over them.
struct Scene {
    explicit Scene(const BenchDevice& device) {
        for (int i = 0; i < program_count; ++i) {
            programs.push_back(std::make_unique<Standin>(device.host("Windows/standin.exe"),
                                                         "Program " + std::to_string(i)));
        }
        for (auto& program : programs) {
            if (!program->ready()) {
                return;
            }
        }
        application.enter_direct_mode(0);
        SwitcherSkin().build().write(device.host("Program Files/Hearthpane/skins/bin/tasks.skin"));
        if (!properties.load_skin(u"%app_path%/skins/bin/tasks.skin", read_screen_info())) {
            return;
        }
        form = std::make_unique<FormTask>(properties);
        std::memset(copy_source.get(), 0x5A, bytes);
    }
    ~Scene() { form.reset(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool ready() const { return form != nullptr; }

    void open_and_close() {
        form->on_show();
        form->show({width / 2, height / 2});
        application.fit_to_client(*form);
        form->tick(0.0);
        application.capture_form(*form);
        form->close();
    }

    static constexpr std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    std::vector<std::unique_ptr<Standin>> programs;
    Application application{u"Hearthpane"};
    SystemModel model{GetModuleHandleW(nullptr)};
    ShellNodeTypes shell_types;
    Properties properties;
    std::unique_ptr<FormTask> form;
    std::unique_ptr<std::uint8_t[]> copy_source = std::make_unique<std::uint8_t[]>(bytes);
    std::unique_ptr<std::uint8_t[]> copy_target = std::make_unique<std::uint8_t[]>(bytes);
};

Scene* scene = nullptr;

void register_all() {
    InterleavedRuns runs;
    runs.add("open task switcher", [] { scene->open_and_close(); });
    runs.add("memcpy", [] {
        std::memcpy(scene->copy_target.get(), scene->copy_source.get(), Scene::bytes);
        benchmark::DoNotOptimize(scene->copy_target.get());
    });
    runs.register_rounds();
}

void print_table(const RatioReporter& times) {
    std::printf("opening the task switcher over %d running programs at %d x %d (the list read with "
                "its icons, the rows made, the first frame drawn), in full-frame copies\n",
                program_count, width, height);
    if (const std::optional<double> ratio = times.ratio("memcpy", "open task switcher")) {
        std::printf("open task switcher  %10.2f copies\n", *ratio);
    }
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("CE_DISPLAY", "headless", 1);
    ::setenv("CE_SCREEN", "480x640@192", 1);
    BenchDevice device;
    if (!device.made()) {
        std::fprintf(stderr, "cannot lay out a device root\n");
        return 1;
    }
    Scene bench_scene(device);
    if (!bench_scene.ready()) {
        std::fprintf(stderr, "cannot start the programs or load the switcher's skin\n");
        return 1;
    }
    scene = &bench_scene;
    return run_ratio_benchmarks(argc, argv, register_all, print_table);
}
