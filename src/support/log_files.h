// The log files of a program directory: the name each run's file gets, and which names are ours.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Where a log file stands among the others: its start time, then its suffix (0 without one).
struct log_file_order
{
    std::string stamp; // yyyymmddhhmmss
    unsigned long suffix;

    bool operator<(const log_file_order& other) const
    {
        return stamp != other.stamp ? stamp < other.stamp : suffix < other.suffix;
    }
};

// yyyymmddhhmmss.log for suffix 0, otherwise yyyymmddhhmmss-<suffix>.log.
std::string LogFileName(const tm& local, unsigned suffix);

// The order of a name this log gives; nothing for any other name.
std::optional<log_file_order> ParseLogFileName(std::string_view name);

// Deletes the oldest log files of the directory until at most keep (at least 1) of them remain,
// never the file at spare. Only regular files with a name of ours count. Returns how many went.
int PruneLogDirectory(const std::string& directory, int keep, const std::string& spare);
