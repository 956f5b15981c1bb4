/*
 * Detects a hung test and reports it. The deadline lives in an atomic as steady-clock ticks, with
 * 0 meaning disarmed. Arming sets it 540 s ahead, and the first arm also starts a detached thread
 * that checks it once a second. When the deadline has passed, DumpAndAbort collects the kernel
 * state of this process and of each direct child found in /proc, writes it to stderr and aborts.
 * Disarming clears the deadline, and the thread keeps running.
 */
#include "common/hang_watchdog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "common/temp_dir.h"

namespace
{

// Below the per-test time limit of ctest, so that a hang is reported before the test is killed.
constexpr std::chrono::seconds kHangLimit(540);
// A steady-clock count never equals 0 at run time, so 0 can mark "no deadline".
constexpr std::chrono::steady_clock::rep kDisarmed = 0;
std::atomic<std::chrono::steady_clock::rep> g_deadline{kDisarmed};

// The fields of /proc/PID/stat after the command name, which may itself hold spaces and parentheses.
std::string StatFields(pid_t pid)
{
    const std::string stat = ReadTextFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    // Skips ") " after the name. Gives an empty string when the file is missing or nothing
    // follows.
    return close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2) : std::string();
}

std::string CommandOf(pid_t pid)
{
    std::string command = ReadTextFile("/proc/" + std::to_string(pid) + "/cmdline");
    // cmdline separates arguments with NUL bytes; they become spaces so the command reads as one
    // line.
    for (char& c : command)
        if (c == '\0')
            c = ' ';
    return command;
}

void DumpAndAbort()
{
    const pid_t self = getpid();
    std::string report = "hang watchdog: the test still runs after " + std::to_string(kHangLimit.count()) +
                         " s\nthis process " + std::to_string(self) + ": " + KernelState(self) + "\n";
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", unreadable))
    {
        const std::string name = entry.path().filename().string();
        // Only numeric names under /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        std::istringstream fields(StatFields(pid));
        std::string state;
        long parent = 0;
        // After the name, the first two fields are the state and the parent pid.
        fields >> state >> parent;
        if (parent == self)
            report += "child " + name + " (" + CommandOf(pid) + "): " + KernelState(pid) + "\n";
    }
    std::fputs(report.c_str(), stderr);
    std::fflush(stderr);
    // abort ends the test with a crash after the report is flushed.
    std::abort();
}

} // namespace

void ArmHangWatchdog()
{
    // Each call stores the deadline before the watcher exists, so the thread started by the first
    // call already sees it.
    g_deadline.store((std::chrono::steady_clock::now() + kHangLimit).time_since_epoch().count());
    static std::once_flag started;
    std::call_once(started,
                   []
                   {
                       std::thread(
                           []
                           {
                               while (true)
                               {
                                   std::this_thread::sleep_for(std::chrono::seconds(1));
                                   const auto deadline = g_deadline.load();
                                   // Checked once a second, so the report comes at most about a
                                   // second after the deadline.
                                   if (deadline != kDisarmed &&
                                       std::chrono::steady_clock::now().time_since_epoch().count() > deadline)
                                       DumpAndAbort();
                               }
                           })
                           .detach();
                   });
}

void DisarmHangWatchdog()
{
    g_deadline.store(kDisarmed);
}

std::string KernelState(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string fields = StatFields(pid);
    // The first character of the fields is the state letter; "?" stands in when the process has
    // already gone.
    std::string text = "state " + (fields.empty() ? std::string("?") : fields.substr(0, 1)) + ", wchan " +
                       ReadTextFile(base + "/wchan");
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(base + "/task", gone))
        text += "\n  thread " + task.path().filename().string() + ":\n" + ReadTextFile(task.path().string() + "/stack");
    return text;
}
