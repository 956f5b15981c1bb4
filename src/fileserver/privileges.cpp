#include "fileserver/privileges.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

bool DropToInvokingUser(std::string* error)
{
    const char* invoker = std::getenv("PKEXEC_UID");
    if (geteuid() != 0 || invoker == nullptr || *invoker == '\0')
        return true;
    char* end = nullptr;
    const unsigned long uid = std::strtoul(invoker, &end, 10);
    if (*end != '\0' || uid == 0)
        return true;
    const passwd* user = getpwuid(static_cast<uid_t>(uid));
    const gid_t gid = user != nullptr ? user->pw_gid : static_cast<gid_t>(uid);
    const bool groupsSet = user != nullptr ? initgroups(user->pw_name, gid) == 0 : setgroups(0, nullptr) == 0;
    if (!groupsSet || setresgid(gid, gid, gid) != 0 ||
        setresuid(static_cast<uid_t>(uid), static_cast<uid_t>(uid), static_cast<uid_t>(uid)) != 0)
    {
        *error = std::string("cannot become user ") + invoker + ": " + std::strerror(errno);
        return false;
    }
    // A change of user makes the process undumpable, which hides /proc/<pid>/exe from that user;
    // the tool finds the server by that name.
    prctl(PR_SET_DUMPABLE, 1);
    return true;
}
