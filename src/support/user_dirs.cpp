#include "support/user_dirs.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char* kApplicationFolder = "fieldmate/";

// Without its trailing '/'.
std::string HomeDirectory()
{
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/')
        home = variable;
    else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        home = entry->pw_dir;
    while (!home.empty() && home.back() == '/')
        home.pop_back();
    return home.empty() ? "/tmp" : home;
}

// An XDG base directory: the variable when it holds an absolute path (relative ones are to be
// ignored), else the home folder's default. Ends in '/'.
std::string XdgDirectory(const char* variable, const char* homeDefault)
{
    const char* value = std::getenv(variable);
    std::string directory = value != nullptr && value[0] == '/' ? std::string(value) : HomeDirectory() + homeDefault;
    if (directory.back() != '/')
        directory += '/';
    return directory;
}

// mkdir -p; the folders made are the user's own (0700, as the XDG folders must be).
bool MakeDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return IsWritableDirectory(path);
}

} // namespace

bool IsWritableDirectory(const std::string& directory)
{
    struct stat info
    {
    };
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(directory.c_str(), W_OK) == 0;
}

std::string ChooseStateDirectory(const std::string& programDirectory)
{
    if (IsWritableDirectory(programDirectory))
        return programDirectory;
    const std::string state = XdgDirectory("XDG_STATE_HOME", "/.local/state") + kApplicationFolder;
    // Nowhere to write: the program directory still, where the log stays off and the store says why.
    return MakeDirectories(state) ? state : programDirectory;
}

std::string UserSettingsPath(const std::string& programDirectory)
{
    if (IsWritableDirectory(programDirectory))
        return {};
    return XdgDirectory("XDG_CONFIG_HOME", "/.config") + kApplicationFolder + "Setting.ini";
}
