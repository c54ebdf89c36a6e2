// The device's file calls in one include: open files, attributes, searches and names.
#pragma once

#include "ce/core/file_attributes.h"
#include "ce/core/file_find.h"
#include "ce/core/file_handle.h"
#include "ce/core/file_system.h"
