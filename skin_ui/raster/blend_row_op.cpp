#include "skin_ui/blend_row_op.h"

#include "skin_ui/rule_row_op_loops.h"

template class RuleRowOp<BlendRowOp>;
