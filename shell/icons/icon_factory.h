// Makes the applet icon of a page file's type word.
#pragma once

#include "shell/icons/applet_icon.h"

#include <memory>
#include <string>

struct AppletInfo;
class Properties;

// The icon of the class that the word names (compared exactly: words are lower-case), built from
// the store's skin; null for a word that names no class. The record is what the icon starts,
// shows and saves; show_caption sets the caption's visibility. The skin's errors of a missing
// template or node pass through to the caller, and nothing of the icon is left behind.
std::unique_ptr<AppletIcon> create_icon(const std::u16string& word, Properties& store,
                                        const AppletInfo& record, bool show_caption);
