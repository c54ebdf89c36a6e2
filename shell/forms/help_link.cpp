/*
 * Turns the language's help link into a path below the program folder and starts that file,
 * refusing links that would leave the folder.
 */
#include "shell/forms/help_link.h"

#include "platform/program_start.h"
#include "skin_ui/skin/language_table.h"

std::optional<std::u16string> help_file_path(const std::u16string& link) {
    if (link.empty() || link.front() == u'\\' || link.front() == u'/' ||
        link.find_first_of(u":%") != link.npos) {
        return std::nullopt;
    }
    // The depth below the program folder after each component.
    int depth = 0;
    std::size_t start = 0;
    while (start <= link.size()) {
        const std::size_t end = std::min(link.find_first_of(u"\\/", start), link.size());
        const std::u16string_view component(link.data() + start, end - start);
        if (component == u"..") {
            // "a/../b" runs 1, 0, 1 and passes; "a/../../b" reaches -1 and is refused at once,
            // though a later name would raise the depth again.
            if (--depth < 0) {
                return std::nullopt;
            }
        } else if (!component.empty() && component != u".") {
            ++depth;
        }
        start = end + 1;
    }
    return u"%app_path%/" + link;
}

bool open_help(const LanguageTable& language) {
    const auto path = help_file_path(language.translate(u"Help_link"));
    return path && execute_file(*path, std::u16string());
}
