// Share modes of open files, enforced between every open of a file in any process of the machine.
//
// Each open marks what it does with the file (reads, writes) and what it forbids to others (the
// share mode's missing FILE_SHARE_READ and FILE_SHARE_WRITE) as shared open-file-description
// locks on four bytes far past any data, on the file itself. The marks follow the file, not its
// name, and go when the descriptor is closed, by CloseHandle or by the death of its process, so
// a crash leaves nothing behind. A new open is checked against the marks of all others under an
// exclusive flock of the file, so two opens that race see each other.
#pragma once

#include "ce/kernel/win_types.h"

namespace ce {

// Checks an open of `fd` with the given access and share mode against every other open of the
// same file and, when they agree, marks it. False (and nothing marked) when an existing open's
// share mode forbids this access, or this share mode forbids an existing open's access. The
// descriptor must be open for reading to carry marks; one opened write-only (a file its owner
// may not read) is checked but not marked.
bool claim_share_mode(int fd, bool reads, bool writes, DWORD share_mode);

} // namespace ce
