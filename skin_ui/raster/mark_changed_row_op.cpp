#include "skin_ui/raster/mark_changed_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

template class RuleRowOp<MarkChangedRowOp>;
