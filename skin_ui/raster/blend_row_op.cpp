/*
 * Instantiates the blend's row loops, which the header declares extern.
 */
#include "skin_ui/raster/blend_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

template class RuleRowOp<BlendRowOp>;
