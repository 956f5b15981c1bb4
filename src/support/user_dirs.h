// Where a run keeps what it writes. A program directory the user may write to (the build tree, a
// copied folder) holds its own logs and database as it always has; an installed one cannot, and the
// user's XDG folders take them.
#pragma once

#include <string>

// programDirectory itself when the user may write to it; else $XDG_STATE_HOME/fieldmate/ (by default
// ~/.local/state/fieldmate/), created when missing. Ends in '/'.
std::string ChooseStateDirectory(const std::string& programDirectory);

// The Setting.ini whose keys override the program directory's one by one: none (empty) for a
// writable program directory, else $XDG_CONFIG_HOME/fieldmate/Setting.ini (by default
// ~/.config/fieldmate/Setting.ini), which need not exist.
std::string UserSettingsPath(const std::string& programDirectory);

bool IsWritableDirectory(const std::string& directory);
