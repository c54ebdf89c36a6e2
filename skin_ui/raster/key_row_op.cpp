/*
 * Instantiates the row loops once for the header's extern template declarations.
 */
#include "skin_ui/raster/key_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

template class RuleRowOp<KeyRowOp>;
template class RuleRowOp<MarkedOnlyRowOp>;
