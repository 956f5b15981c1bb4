// Started through pkexec, the server runs as root only as long as binding port 69 needs it.
#pragma once

#include <string>

// When running as root on behalf of a user (PKEXEC_UID), becomes that user: the files it serves
// are then read with the user's rights, and the user's tool can end it. True when nothing had to
// be done or the switch worked; false, with the reason in *error, when it failed.
bool DropToInvokingUser(std::string* error);
