// The errors of the skin tree. They are thrown by value and carry no text of their own: the
// names say what was missing or taken.
#pragma once

#include <optional>
#include <string>

namespace zendro {

// A required child is not under its parent (or is not of the type asked for).
struct NodeNotFound {
    std::u16string parent_id;
    std::u16string child_name;
};

// A form's template is not in the skin.
struct NodeNotFoundInSkin {
    std::u16string template_name;
};

// A skin element names a type that no factory makes.
struct NodeNotRegistered {
    std::u16string type_name;
};

// A type name was registered twice.
struct NodeAlreadyRegistered {
    std::u16string type_name;
};

// What a skin lacks, for the log: "no template T", "no C in P", "no node type T".
inline std::u16string describe(const NodeNotFoundInSkin& error) {
    return u"no template " + error.template_name;
}
inline std::u16string describe(const NodeNotFound& error) {
    return u"no " + error.child_name + u" in " + error.parent_id;
}
inline std::u16string describe(const NodeNotRegistered& error) {
    return u"no node type " + error.type_name;
}

// Runs `build` (a form made or bound from the skin): what the skin lacks when it throws one of
// the errors above, else nothing.
template <typename Build>
std::optional<std::u16string> missing_in_skin(Build&& build) {
    try {
        build();
    } catch (const NodeNotFoundInSkin& error) {
        return describe(error);
    } catch (const NodeNotFound& error) {
        return describe(error);
    } catch (const NodeNotRegistered& error) {
        return describe(error);
    }
    return std::nullopt;
}

} // namespace zendro
