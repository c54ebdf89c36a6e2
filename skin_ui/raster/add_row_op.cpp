/*
 * Instantiates the additive operations' row loops, which the header declares extern.
 */
#include "skin_ui/raster/add_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

template class RuleRowOp<AddQuarterRowOp>;
template class RuleRowOp<AddHalfRowOp>;
template class RuleRowOp<AddThreeQuartersRowOp>;
