// The device's file calls in one include: open files, attributes, searches and names.
#pragma once

#include "ce/files/file_attributes.h"
#include "ce/files/file_find.h"
#include "ce/files/file_handle.h"
#include "ce/files/file_system.h"
