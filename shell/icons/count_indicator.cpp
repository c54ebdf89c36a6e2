#include "shell/icons/count_indicator.h"

#include "platform/number_text.h"
#include "platform/wide_text.h"
#include "skin_ui/node/child_binding.h"
#include "skin_ui/nodes/text_node.h"

void CountIndicator::bind(const Node& icon) {
    require_child(indicator_, icon, u"indicator");
    require_child(text_, *indicator_, u"text");
}

void CountIndicator::show(int count) {
    indicator_->set_visible(count != 0);
    text_->set_text(widened(format_int(count)));
}
