/*
 * Registers the two shell node types with their factories on construction.
 */
#include "shell/shell_node_types.h"

#include "shell/nodes/icon_node.h"
#include "shell/nodes/icon_page.h"

ShellNodeTypes::ShellNodeTypes()
    : icon_page_(u"icon_page", &create_icon_page_node)
    , icon_(u"icon", &create_icon_node) {}
