#include "skin_ui/key_row_op.h"

#include "skin_ui/rule_row_op_loops.h"

template class RuleRowOp<KeyRowOp>;
template class RuleRowOp<MarkedOnlyRowOp>;
