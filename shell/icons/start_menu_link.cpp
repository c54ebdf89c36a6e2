/*
 * Decides whether a shortcut path belongs to the Start menu, by two tests of which one is enough.
 * The first looks for the exact path among the model's links; the second compares the expanded
 * path with the Start menu folder, step by step and without regard to case or kind of separator.
 */
#include "shell/icons/start_menu_link.h"

#include "model/system_model.h"
#include "platform/paths.h"
#include "platform/wide_text.h"

#include <vector>

namespace {

// The path's steps, lower-cased, without empty ones (doubled or leading separators).
std::vector<std::u16string> steps_of(const std::u16string& path) {
    std::vector<std::u16string> steps;
    std::u16string step;
    for (const char16_t unit : path) {
        if (unit == u'\\' || unit == u'/') {
            if (!step.empty()) {
                steps.push_back(to_lower(step));
            }
            step.clear();
        } else {
            step += unit;
        }
    }
    if (!step.empty()) {
        steps.push_back(to_lower(step));
    }
    return steps;
}

bool listed_by_model(const std::u16string& path) {
    const SystemModel* model = SystemModel::instance();
    if (model == nullptr) {
        return false;
    }
    for (const auto& [key, record] : model->links()) {
        if (record.link_path == path) {
            return true;
        }
    }
    return false;
}

bool inside_start_menu(const std::u16string& path) {
    const std::vector<std::u16string> steps = steps_of(expand_path(path));
    const std::vector<std::u16string> folder = steps_of(expand_path(u"%start_menu%"));
    // An empty folder would match every path, and a path no longer than the folder names no file
    // inside it: under a folder of two steps a path needs at least three.
    if (folder.empty() || steps.size() <= folder.size()) {
        return false;
    }
    for (const std::u16string& step : steps) {
        if (step == u"." || step == u"..") {
            return false;
        }
    }
    for (std::size_t i = 0; i < folder.size(); ++i) {
        if (steps[i] != folder[i]) {
            return false;
        }
    }
    const std::u16string& name = steps.back();
    // The steps are lower-case already, so "A.LNK" passes; a bare ".lnk" has no name and fails.
    return name.size() > 4 && name.ends_with(u".lnk");
}

} // namespace

bool is_start_menu_link(const std::u16string& path) {
    if (path.empty()) {
        return false;
    }
    return listed_by_model(path) || inside_start_menu(path);
}
