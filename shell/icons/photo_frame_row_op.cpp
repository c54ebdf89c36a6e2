/*
 * Holds the one explicit instantiation that the header's extern template declaration refers to.
 */
#include "shell/icons/photo_frame_row_op.h"

#include "skin_ui/raster/rule_row_op_loops.h"

template class RuleRowOp<PhotoFrameRowOp>;
