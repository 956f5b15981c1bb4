/*
 * Starts programs with posix_spawn, optionally through pkexec, and finds or kills processes by the
 * file name of their executable by scanning /proc. Spawn builds the argument vector and the
 * child's standard streams. StartProgram then waits for the child or hands it to a detached reaper
 * thread, while LaunchProgram always hands it over. ProcessesNamed walks /proc through
 * ExecutableName and, for ProcessScope::ThisNetwork, keeps only processes in the calling thread's
 * network namespace. FindProcessByName takes the first match, and EndAllProcessesByName repeats
 * the walk until nothing it can kill is left.
 */
#include "support/operate_system_info.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

constexpr int kCodeLaterSystem = 13;
constexpr int kCodeNoElevation = 3;

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The executable's file name of a process, or empty for zombies, kernel threads and processes
// that are gone. Falls back to argv[0] when /proc/<pid>/exe cannot be read (another user's process).
std::string ExecutableName(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string statLine;
    std::getline(stat, statLine);
    const size_t close = statLine.rfind(')');
    // The state letter follows ") " after the command name, which may itself hold parentheses,
    // hence rfind. An empty or unreadable stat, as for a process that is gone, ends here.
    if (close == std::string::npos || close + 2 >= statLine.size() || statLine[close + 2] == 'Z')
        return {};

    char target[PATH_MAX] = {};
    // One byte is held back for the terminator. readlink fails for kernel threads and for other
    // users' processes.
    const ssize_t length = readlink((base + "/exe").c_str(), target, sizeof(target) - 1);
    if (length > 0)
    {
        std::string path(target, static_cast<size_t>(length));
        const std::string deleted = " (deleted)";
        // The link of a removed or replaced executable ends in " (deleted)"; stripping it keeps
        // the name comparable.
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        return BaseName(path);
    }
    std::ifstream commandLine(base + "/cmdline", std::ios::binary);
    std::string first;
    // A kernel thread has an empty cmdline, so it gets the empty name.
    std::getline(commandLine, first, '\0');
    return BaseName(first);
}

bool ProcessIsGone(pid_t pid)
{
    return ExecutableName(pid).empty();
}

bool FileIsExecutable(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> FindInPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // Without PATH only /usr/bin and /bin are searched; empty entries are skipped, not taken as
    // the current directory.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && FileIsExecutable(folder + "/" + program))
            return folder + "/" + program;
    return std::nullopt;
}

std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> words;
    std::istringstream stream(parameters);
    std::string word;
    // Splits on whitespace only; quotes get no special meaning.
    while (stream >> word)
        words.push_back(word);
    return words;
}

struct SpawnFileActions
{
    posix_spawn_file_actions_t actions;
    SpawnFileActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    SpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

std::optional<pid_t> Spawn(const std::string& path, const std::string& parameters, bool elevated,
                           const std::string& outputPath, const std::vector<std::string>& extra)
{
    if (!FileIsExecutable(path))
        return std::nullopt;
    std::vector<std::string> arguments;
    // When pkexec is not found, the program starts without it, with our own rights.
    if (elevated)
        if (const auto pkexec = FindInPath("pkexec"))
            arguments.push_back(*pkexec);
    arguments.push_back(path);
    for (std::string& word : SplitParameters(parameters))
        arguments.push_back(std::move(word));
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The strings in arguments outlive argv and the spawn call, which only needs their pointers.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // With no slash, rfind gives npos, plus one wraps to 0, the folder is empty and no chdir is
    // added; "/opt/x/tool" gives "/opt/x/".
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    SpawnFileActions files;
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputPath.empty())
    {
        posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    else
    {
        // Opened before the program runs, with our rights, so an elevated program writes where we can read.
        posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        // Standard error becomes a copy of the file, so both streams go to outputPath.
        posix_spawn_file_actions_adddup2(&files.actions, STDOUT_FILENO, STDERR_FILENO);
    }
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&files.actions, folder.c_str());
    SpawnAttributes attributes;
    // Its own session: no controlling terminal, and a Ctrl+C meant for us does not reach it.
    posix_spawnattr_setflags(&attributes.attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    // argv[0] is pkexec's path when it was added, so posix_spawn runs pkexec with the program as
    // its first argument.
    if (posix_spawn(&child, argv[0], &files.actions, &attributes.attributes, argv.data(), environ) != 0)
        return std::nullopt;
    return child;
}

void WaitForChild(pid_t child)
{
    int status = 0;
    // Retries only after a signal interrupt; any other failure, such as a child already reaped,
    // ends the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Reaps it in the background so that it never lingers as a zombie.
void ReapInBackground(pid_t child)
{
    std::thread([child] { WaitForChild(child); }).detach();
}

std::string NetworkNamespaceOf(const std::string& procEntry)
{
    char target[PATH_MAX] = {};
    const ssize_t length = readlink((procEntry + "/ns/net").c_str(), target, sizeof(target) - 1);
    // Empty when the link cannot be read, which ProcessesNamed takes as another user's process.
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

// The processes of the name, in /proc order; at most limit of them (0: all).
std::vector<pid_t> ProcessesNamed(const std::string& name, ProcessScope scope, size_t limit)
{
    std::vector<pid_t> found;
    // The calling thread's namespace: a thread may have entered another one than the process's.
    const std::string ours = scope == ProcessScope::ThisNetwork ? NetworkNamespaceOf("/proc/thread-self") : "";
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    if (!proc)
        return found;
    while (const dirent* entry = readdir(proc.get()))
    {
        char* end = nullptr;
        // Entries such as "self" parse to 0 or leave characters behind, and are skipped.
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        if (ExecutableName(static_cast<pid_t>(pid)) != name)
            continue;
        // One whose namespace cannot be read is another user's, and not ours to end.
        if (scope == ProcessScope::ThisNetwork &&
            (ours.empty() || NetworkNamespaceOf("/proc/" + std::to_string(pid)) != ours))
            continue;
        found.push_back(static_cast<pid_t>(pid));
        // A limit of 1 lets FindProcessByName stop at the first match.
        if (limit != 0 && found.size() >= limit)
            break;
    }
    return found;
}

} // namespace

COperateSystemInfo::COperateSystemInfo()
{
    utsname system{};
    // True only for a 32-bit build on a kernel that reports an x86_64 machine.
    m_isWow64 = sizeof(void*) == 4 && uname(&system) == 0 && std::string(system.machine) == "x86_64";
    // kCodeNoElevation when the effective user id is 0, otherwise kCodeLaterSystem.
    m_operatingSystemCode = geteuid() == 0 ? kCodeNoElevation : kCodeLaterSystem;
}

bool COperateSystemInfo::StartProgram(const std::string& path, const std::string& parameters, bool wait) const
{
    const std::optional<pid_t> child = Spawn(path, parameters, NeedsElevation(), "", {});
    if (!child)
        return false;
    if (wait)
        WaitForChild(*child);
    else
        ReapInBackground(*child);
    return true;
}

std::optional<pid_t> COperateSystemInfo::LaunchProgram(const std::string& path, const std::string& parameters,
                                                       const program_launch& how) const
{
    const std::optional<pid_t> child = Spawn(path, parameters, how.elevated, how.outputPath, how.arguments);
    if (child)
        ReapInBackground(*child);
    return child;
}

std::optional<pid_t> COperateSystemInfo::FindProcessByName(const std::string& name, ProcessScope scope) const
{
    const std::vector<pid_t> found = ProcessesNamed(name, scope, 1);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

void COperateSystemInfo::EndAllProcessesByName(const std::string& name, ProcessScope scope) const
{
    // A process that cannot be ended is passed over from then on, so the loop ends, and it does
    // not shield the others of the name.
    std::set<pid_t> refused;
    while (true)
    {
        // Each round rescans /proc, so processes of the name that started in the meantime are
        // caught too.
        std::vector<pid_t> found = ProcessesNamed(name, scope, 0);
        std::erase_if(found, [&refused](pid_t pid) { return refused.count(pid) != 0; });
        if (found.empty())
            return;
        for (const pid_t pid : found)
        {
            // A kill that fails, for want of permission or because the pid has gone, marks the pid
            // refused.
            if (kill(pid, SIGKILL) != 0)
            {
                refused.insert(pid);
                continue;
            }
            // Polls up to 200 times at 5 ms, about one second, for the process to leave /proc or
            // become a zombie.
            for (int i = 0; i < 200 && !ProcessIsGone(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!ProcessIsGone(pid))
                refused.insert(pid);
        }
    }
}

std::string COperateSystemInfo::ProcessName(pid_t pid)
{
    return ExecutableName(pid);
}
