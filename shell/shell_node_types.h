// The shell's own node types ("icon_page", "icon") in the node-type registry for as long as the
// object lives. The program's entry holds one from before the model until after it; tests that
// build the shell's forms hold one too.
#pragma once

#include "skin_ui/app/node_type_registration.h"

class ShellNodeTypes {
public:
    ShellNodeTypes();

private:
    NodeTypeRegistration icon_page_;
    NodeTypeRegistration icon_;
};
