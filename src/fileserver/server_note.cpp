/*
 * Writes the server's log lines to stderr and makes network text fit to show in them.
 */
#include "fileserver/server_note.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

void ServerNote(const char* format, ...)
{
    char line[1024];
    const int prefix = std::snprintf(line, sizeof(line), "FileServer: ");
    va_list arguments;
    va_start(arguments, format);
    const int body = std::vsnprintf(line + prefix, sizeof(line) - prefix - 1, format, arguments);
    va_end(arguments);
    size_t length = static_cast<size_t>(prefix) + (body < 0 ? 0 : static_cast<size_t>(body));
    // Overlong text is cut to leave room for the newline, so a line is at most 1023 bytes.
    if (length > sizeof(line) - 2)
        length = sizeof(line) - 2;
    line[length++] = '\n';
    // One write, so that lines of a process that dies are whole.
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line, length);
}

std::string Printable(std::string_view text)
{
    std::string result(text);
    // Bytes from 0x7f up become '?' one for one, so a UTF-8 name shows one '?' per byte.
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return result;
}
