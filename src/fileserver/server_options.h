// What the server is told: its INI file (FileServer.ini beside the executable unless --config names
// another) and its port (69 unless --port names another).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct file_server_arguments
{
    std::string configPath; // empty: FileServer.ini in the executable's folder
    uint16_t port = 69;
    bool help = false;
};

constexpr const char* kFileServerUsage = "usage: FileServer [--config PATH] [--port N]\n"
                                         "Serves, read-only over TFTP, the Directory of section SERVER of\n"
                                         "FileServer.ini in its own folder (or of PATH), on UDP port 69 (or N).\n";

// Nothing, with the reason in *error, for unknown options, missing values or a port outside 1..65535.
std::optional<file_server_arguments> ParseServerArguments(const std::vector<std::string>& arguments,
                                                          std::string* error);

// The Directory key of section SERVER; a relative folder counts from the INI file's folder.
// Nothing, with the reason in *error, when the file cannot be read or the key is missing or empty.
std::optional<std::string> ReadServedDirectory(const std::string& iniPath, std::string* error);
