// The server's few lines on stderr, each "FileServer: ..." written whole.
#pragma once

#include <string>
#include <string_view>

void ServerNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A name from the network as it may be shown: control and non-ASCII bytes become '?'.
std::string Printable(std::string_view text);
