#include "support/log.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/log_files.h"
#include "support/log_repeats.h"
#include "support/text_convert.h"

namespace
{

using Clock = std::chrono::steady_clock;

constexpr size_t kLocationLimit = 511;
// A second run in the same second gets "-1", a third "-2", ...; past this, logging is off.
constexpr unsigned kSuffixLimit = 999;

// Set by OpenLog and never closed: the kernel closes it with the process. A file of an earlier
// OpenLog (tests open several) stays open, since a thread may still be writing to it.
std::atomic<int> g_logDescriptor{-1};
std::atomic<bool> g_infoStopped{false};
std::atomic<Clock::time_point (*)()> g_clock{nullptr};

// Under g_stateLock: the path, the repeats, the bytes written and the budget. Callers may hold their
// own locks when they log; nothing else is locked while this one is held.
std::mutex g_stateLock;
std::string g_logPath;
CLogRepeats g_repeats;
uint64_t g_written = 0;
uint64_t g_budget = static_cast<uint64_t>(kDefaultLogBudgetMb) << 20;

void CreateDirectories(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

std::string FormatTimestamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[64];
    snprintf(text, sizeof(text), "[%04d-%02d-%02d %02d:%02d:%02d:%04ld]", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long>(now.tv_nsec / 1000000));
    return text;
}

std::string FormatMessage(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string message(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(message.data(), message.size(), format, arguments);
    message.resize(static_cast<size_t>(length));
    return message;
}

// One whole line: time stamp, level, thread, location and line number, message, line end.
std::string FormatLine(std::string_view location, int level, int line, std::string_view message)
{
    std::string text = FormatTimestamp();
    text += level == LOG_LEVEL_ERROR ? "[ERROR]" : "[INFO]";
    text += "[ThreadID: " + std::to_string(static_cast<unsigned>(gettid())) + "]";
    text += "[";
    text += location.substr(0, kLocationLimit);
    text += ":" + std::to_string(line) + "]";
    text += message;
    text += "\r\n";
    return text;
}

Clock::time_point Now()
{
    Clock::time_point (*clock)() = g_clock.load();
    return clock ? clock() : Clock::now();
}

void WriteWhole(int descriptor, const std::string& text)
{
    // One write on an O_APPEND descriptor: lines of different threads never interleave, and a
    // line written is in the kernel even if the process dies the next instant.
    const char* data = text.data();
    size_t remaining = text.size();
    while (remaining > 0)
    {
        const ssize_t written = write(descriptor, data, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        remaining -= static_cast<size_t>(written);
    }
}

// Adds a line to what is about to be written, within the budget. Under g_stateLock.
bool AppendWithinBudget(std::string& out, int level, const std::string& line)
{
    if (level != LOG_LEVEL_ERROR)
    {
        if (g_infoStopped.load())
            return false;
        if (g_written + line.size() > g_budget)
        {
            g_infoStopped = true;
            char message[160];
            snprintf(message, sizeof(message),
                     "log size budget of %llu bytes reached: INFO lines stop here, ERROR lines go on",
                     static_cast<unsigned long long>(g_budget));
            const std::string stop = FormatLine(__PRETTY_FUNCTION__, LOG_LEVEL_INFO, __LINE__, message);
            g_written += stop.size();
            out += stop;
            return false;
        }
    }
    g_written += line.size();
    out += line;
    return true;
}

// The "… N more like this" lines of ended bursts. Under g_stateLock.
void AppendSummaries(std::string& out, const std::vector<CLogRepeats::ended_burst>& ended)
{
    if (ended.empty())
        return;
    const std::string ellipsis = Utf8ToLocal("\xE2\x80\xA6");
    for (const CLogRepeats::ended_burst& burst : ended)
        AppendWithinBudget(out, burst.level,
                           FormatLine(burst.location, burst.level, burst.line,
                                      ellipsis + " " + std::to_string(burst.repeats) + " more like this"));
}

} // namespace

bool OpenLog(const std::string& programDirectory)
{
    // What the log of an earlier opening still counted ends there.
    FlushLogRepeats();

    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);

    const std::string directory = programDirectory + "Logs";
    struct stat info
    {
    };
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        CreateDirectories(directory);

    int descriptor = -1;
    std::string path;
    for (unsigned suffix = 0; descriptor < 0 && suffix <= kSuffixLimit; ++suffix)
    {
        path = directory + "/" + LogFileName(local, suffix);
        descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    std::lock_guard guard(g_stateLock);
    g_logPath = descriptor >= 0 ? path : std::string();
    g_written = 0;
    g_infoStopped = false;
    g_logDescriptor.store(descriptor);
    return descriptor >= 0;
}

std::string CurrentLogPath()
{
    std::lock_guard guard(g_stateLock);
    return g_logDescriptor.load() >= 0 ? g_logPath : std::string();
}

bool WriteLog(const char* location, int level, int line, const char* format, ...)
{
    const int descriptor = g_logDescriptor.load();
    if (descriptor < 0)
        return false;
    level = level == LOG_LEVEL_ERROR ? LOG_LEVEL_ERROR : LOG_LEVEL_INFO;
    // Past the budget an INFO line costs no formatting at all.
    if (level == LOG_LEVEL_INFO && g_infoStopped.load(std::memory_order_relaxed))
        return false;

    va_list arguments;
    va_start(arguments, format);
    const std::string message = FormatMessage(format, arguments);
    va_end(arguments);
    const std::string_view where = location ? location : "";

    std::string out;
    bool written = true;
    {
        std::lock_guard guard(g_stateLock);
        std::vector<CLogRepeats::ended_burst> ended;
        const bool repeat = g_repeats.Repeat(where.data(), line, level, message, Now(), ended);
        AppendSummaries(out, ended);
        if (!repeat)
            written = AppendWithinBudget(out, level, FormatLine(where, level, line, message));
    }
    if (!out.empty())
        WriteWhole(descriptor, out);
    return written;
}

void SetLogSizeBudget(uint64_t bytes)
{
    std::lock_guard guard(g_stateLock);
    g_budget = bytes;
}

void FlushLogRepeats()
{
    std::string out;
    const int descriptor = g_logDescriptor.load();
    {
        std::lock_guard guard(g_stateLock);
        std::vector<CLogRepeats::ended_burst> ended;
        g_repeats.TakeAll(ended);
        AppendSummaries(out, ended);
    }
    if (descriptor >= 0 && !out.empty())
        WriteWhole(descriptor, out);
}

int PruneLogFiles(const std::string& programDirectory, int keep)
{
    return PruneLogDirectory(programDirectory + "Logs", keep, CurrentLogPath());
}

void SetLogClock(Clock::time_point (*clock)())
{
    g_clock = clock;
}
