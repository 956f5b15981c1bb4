/*
 * Reads the command line into file_server_arguments and finds the served folder in the INI file.
 * ParseServerArguments walks the options in order, each value option consuming the next argument.
 * ReadServedDirectory turns a relative Directory into a path beside the INI file.
 */
#include "fileserver/server_options.h"

#include <climits>
#include <fstream>

#include "support/profile_file.h"

namespace
{

std::optional<uint16_t> ParsePort(const std::string& text)
{
    // Allowing at most five digits keeps stoul in range; leading zeros pass, so "00069" is port
    // 69.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

} // namespace

std::optional<file_server_arguments> ParseServerArguments(const std::vector<std::string>& arguments, std::string* error)
{
    file_server_arguments result;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h")
        {
            result.help = true;
            continue;
        }
        if (option != "--config" && option != "--port")
        {
            *error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size())
        {
            *error = option + " needs a value";
            return std::nullopt;
        }
        // Later values replace earlier ones: "--port 70 --port 80" leaves 80.
        const std::string& value = arguments[++i];
        if (option == "--config")
        {
            result.configPath = value;
            continue;
        }
        const std::optional<uint16_t> port = ParsePort(value);
        if (!port)
        {
            *error = "--port takes a number from 1 to 65535, not " + value;
            return std::nullopt;
        }
        result.port = *port;
    }
    return result;
}

std::optional<std::string> ReadServedDirectory(const std::string& iniPath, std::string* error)
{
    if (!std::ifstream(iniPath))
    {
        *error = "cannot read " + iniPath;
        return std::nullopt;
    }
    const std::string directory = ReadProfileString(iniPath, "SERVER", "Directory", "", PATH_MAX);
    if (directory.empty())
    {
        *error = "no Directory in section SERVER of " + iniPath;
        return std::nullopt;
    }
    if (directory.front() == '/')
        return directory;
    // Example: iniPath "/opt/fs/FileServer.ini" and Directory "files" give "/opt/fs/files"; an INI
    // path with no slash leaves the name relative to the working folder.
    const size_t slash = iniPath.rfind('/');
    return slash == std::string::npos ? directory : iniPath.substr(0, slash + 1) + directory;
}
