// The one folder the server serves: request names are resolved beneath it and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "support/unique_fd.h"

// An opened file ready to send, or why the request is refused (a TFTP error code and its text).
struct served_file
{
    CUniqueFd fd;
    uint64_t size = 0;
    uint16_t errorCode = 0;
    std::string errorMessage;

    bool Ok() const { return fd.Valid(); }
};

class CServedDirectory
{
public:
    // False with errno set when the folder cannot be opened.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_directory.Valid(); }

    // Opens a regular file by a request's name. Refused: empty names, NUL bytes, absolute names,
    // any ".." component, and anything whose resolution (symbolic links included) leaves the folder.
    served_file OpenFile(std::string_view name) const;

private:
    CUniqueFd m_directory;
};

// The checks on the name's text alone; empty when the name may be looked up.
std::string NameRefusal(std::string_view name);
