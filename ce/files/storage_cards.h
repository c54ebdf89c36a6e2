// Storage cards. The device has none unless CE_STORAGE_CARDS names them: folder names of the
// device root separated by ';' ("Storage Card;SD Card"), each standing for one inserted card. A
// named folder that does not exist is a card slot without a card and is not listed.
#pragma once

#include "ce/files/file_find.h"
#include "ce/kernel/win_types.h"

// The first card: a search handle (closed with FindClose) and the card's find record, whose file
// name is the card's folder name. INVALID_HANDLE_VALUE and ERROR_NO_MORE_FILES without cards.
HANDLE FindFirstFlashCard(LPWIN32_FIND_DATAW data);
// FALSE and ERROR_NO_MORE_FILES after the last card.
BOOL FindNextFlashCard(HANDLE search, LPWIN32_FIND_DATAW data);
