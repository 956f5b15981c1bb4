// The window program's start-up: the shared sequence, then the skin the controls draw with.
#pragma once

#include <string>

// False when the run must end at once (another instance runs).
bool InitGuiInstance(const std::string& programDirectory);
