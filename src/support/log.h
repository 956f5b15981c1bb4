// The run's log file: one line per event, appended atomically from any thread. Repeats of a line are
// summarised, a run's INFO lines stop at a size budget, and old runs' files are pruned at start-up.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

enum LogLevel
{
    LOG_LEVEL_INFO = 0,
    LOG_LEVEL_ERROR = 1,
};

// Setting.ini's defaults for the two limits below.
constexpr int kDefaultLogBudgetMb = 64;
constexpr int kDefaultLogKeepFiles = 50;

// Creates <programDirectory>Logs/<yyyymmddhhmmss>.log as a new file; when a run of the same second
// holds that name, <yyyymmddhhmmss>-1.log, -2 and so on. When no file can be made (Logs is not a
// directory, no permission) logging stays off for the run. Starts the run's size budget afresh.
bool OpenLog(const std::string& programDirectory);

// Any level other than LOG_LEVEL_ERROR is written as information. The same message from the same
// place, repeated less than a second after its last repeat, is counted instead of written; a line
// "… N more like this" follows when that burst has ended (at the next line logged a second later,
// or at FlushLogRepeats). Once the run's log has reached its size budget, INFO lines are dropped
// (one line says so first) and ERROR lines go on. True when the line was written or counted.
bool WriteLog(const char* location, int level, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

// Bytes of this run's log after which INFO lines stop; kDefaultLogBudgetMb MiB until set.
void SetLogSizeBudget(uint64_t bytes);

// Writes the summary of every burst of repeats still counting, as at the end of the run.
void FlushLogRepeats();

// Deletes the oldest files of <programDirectory>Logs until at most keep (at least 1) remain. Only
// names this log gives (yyyymmddhhmmss.log, yyyymmddhhmmss-N.log) count, oldest first by their time
// stamp and suffix, and this run's own file is never deleted. Returns how many were deleted.
int PruneLogFiles(const std::string& programDirectory, int keep);

// The file the log writes to, empty while logging is off.
std::string CurrentLogPath();

// Tests: the clock that tells repeats apart (null: the steady clock).
void SetLogClock(std::chrono::steady_clock::time_point (*clock)());

#define LOG_INFO(...) WriteLog(__PRETTY_FUNCTION__, LOG_LEVEL_INFO, __LINE__, __VA_ARGS__)
#define LOG_ERROR(...) WriteLog(__PRETTY_FUNCTION__, LOG_LEVEL_ERROR, __LINE__, __VA_ARGS__)
