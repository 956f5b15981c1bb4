/*
 * Tests how the program chooses where to keep its state and user settings: a writable program
 * folder is used as is, a read-only one sends writes to per-user XDG folders under HOME, and a
 * user settings file is layered key by key over the shipped one. Checks that need missing write
 * access run through AsUserWithoutWriteAccess, which forks a child, drops root to kNobody and
 * returns the child's printed answer, so environment changes stay in the child. installed_layout
 * builds the read-only program folder and the writable home those checks use.
 */
#include "support/user_dirs.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "common/temp_dir.h"

namespace
{

// The uid and gid the child switches to when the tests run as root.
constexpr uid_t kNobody = 65534;

// Runs what in a child process as a user who may not write to a 0555 folder (root may write
// anywhere, so a root test drops to nobody) and returns what it printed to the pipe.
std::string AsUserWithoutWriteAccess(const std::function<std::string()>& what)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeFds[0]);
        // The group is changed first because once setuid gives up root the process can no longer
        // change its group; exit code 2 makes the parent report "child failed".
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(2);
        const std::string result = what();
        const ssize_t written = write(pipeFds[1], result.data(), result.size());
        // A short write exits with 3, so the parent never accepts a truncated answer.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 3);
    }
    // Closing the parent's write end lets read return 0 once the child exits, which ends the loop.
    close(pipeFds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A nonzero exit or a signal turns the result into "child failed", which no expected string
    // matches.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child failed";
}

// A program folder nobody may write to, and a home folder everybody may.
struct installed_layout
{
    // Declared first so that program and home, built from root.Path(), are initialized after it.
    CTempDir root;
    std::string program = root.Path() + "opt/";
    std::string home = root.Path() + "home/";

    installed_layout()
    {
        // Lets the unprivileged child enter the temporary root to reach opt/ and home/.
        chmod(root.Path().c_str(), 0755);
        mkdir(program.c_str(), 0555);
        mkdir(home.c_str(), 0700);
        chmod(home.c_str(), 0777); // past the umask
    }
    // Gives the owner write access back before root, which is destroyed after this body runs.
    ~installed_layout() { chmod(program.c_str(), 0755); }
};

} // namespace

TEST(UserDirs, AWritableProgramFolderKeepsEverythingAsBefore)
{
    CTempDir program;
    // With write access, the state folder is the program folder itself and no separate user
    // settings path is returned.
    EXPECT_EQ(ChooseStateDirectory(program.Path()), program.Path());
    EXPECT_EQ(UserSettingsPath(program.Path()), "");
}

TEST(UserDirs, AnInstalledProgramFolderWritesIntoTheUsersXdgFolders)
{
    installed_layout layout;
    struct Case
    {
        std::optional<std::string> stateHome;
        std::optional<std::string> configHome;
        std::string state;
        std::string settings;
    };
    // Unset and relative XDG variables both fall back to HOME. An absolute value is used whether
    // or not it ends in a slash, so "st" becomes "st/fieldmate/".
    const Case cases[] = {
        {std::nullopt, std::nullopt, layout.home + ".local/state/fieldmate/",
         layout.home + ".config/fieldmate/Setting.ini"},
        {"relative/state", "relative/config", layout.home + ".local/state/fieldmate/",
         layout.home + ".config/fieldmate/Setting.ini"},
        {layout.home + "st", layout.home + "cf/", layout.home + "st/fieldmate/",
         layout.home + "cf/fieldmate/Setting.ini"},
    };
    for (const Case& test : cases)
    {
        const std::string seen = AsUserWithoutWriteAccess(
            [&]
            {
                setenv("HOME", layout.home.c_str(), 1);
                test.stateHome ? setenv("XDG_STATE_HOME", test.stateHome->c_str(), 1) : unsetenv("XDG_STATE_HOME");
                test.configHome ? setenv("XDG_CONFIG_HOME", test.configHome->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
                const std::string state = ChooseStateDirectory(layout.program);
                return state + "|" + UserSettingsPath(layout.program) + "|" +
                       (IsWritableDirectory(state) ? "writable" : "not writable");
            });
        EXPECT_EQ(seen, test.state + "|" + test.settings + "|writable") << test.stateHome.value_or("unset");
    }
}

TEST(UserDirs, NowhereToWriteLeavesTheProgramFolder)
{
    installed_layout layout;
    // With home read-only, no per-user folder can be created under it, so the choice falls back to
    // the program folder.
    chmod(layout.home.c_str(), 0555);
    const std::string seen = AsUserWithoutWriteAccess(
        [&]
        {
            setenv("HOME", layout.home.c_str(), 1);
            unsetenv("XDG_STATE_HOME");
            return ChooseStateDirectory(layout.program);
        });
    EXPECT_EQ(seen, layout.program);
}

TEST(UserDirs, TheUsersSettingOverridesTheShippedOneKeyByKey)
{
    CTempDir program;
    CTempDir user;
    WriteTextFile(program.Path() + "Setting.ini", "[Font]\nFontName=Shipped\nGridFontHeight=17\n[Setting]\n"
                                                  "retransmission_max=4\n");
    // Section and key names here are lower case, so matching them to "[Font]" and "FontName" shows
    // that the lookup ignores case.
    WriteTextFile(user.Path() + "Setting.ini", "[font]\nfontname=Mine\n[Setting]\nlog_keep_files=9\n");
    const CSettings settings = LoadSettings(program.Path(), user.Path() + "Setting.ini");
    EXPECT_EQ(settings.FontName, "Mine");
    EXPECT_EQ(settings.GridFontHeight, 17);
    EXPECT_EQ(settings.retransmission_max, 4);
    EXPECT_EQ(settings.log_keep_files, 9);
    EXPECT_EQ(settings.retransmission_interval, 2000) << "missing from both: the default";
    // Without a user file, the shipped values are used unchanged.
    EXPECT_EQ(LoadSettings(program.Path(), user.Path() + "missing.ini").FontName, "Shipped");
}
