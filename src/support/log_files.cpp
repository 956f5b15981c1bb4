/*
 * Names each run's log file after its local start time, reads such names back into a sortable
 * order, and deletes the oldest matching files of a directory. ParseLogFileName accepts the names
 * LogFileName produces, and PruneLogDirectory orders a directory's files by what ParseLogFileName
 * returns.
 */
#include "support/log_files.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

// The digits of yyyymmddhhmmss at the front of every name of ours.
constexpr size_t kStampLength = 14;

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct DirCloser
{
    void operator()(DIR* directory) const { closedir(directory); }
};

} // namespace

std::string LogFileName(const tm& local, unsigned suffix)
{
    char name[64];
    // tm counts years from 1900 and months from 0, hence the two additions.
    snprintf(name, sizeof(name), "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
             local.tm_hour, local.tm_min, local.tm_sec);
    std::string text = name;
    if (suffix > 0)
        text += "-" + std::to_string(suffix);
    return text + ".log";
}

std::optional<log_file_order> ParseLogFileName(std::string_view name)
{
    constexpr std::string_view kExtension = ".log";
    // A name shorter than 14 digits plus ".log" cannot be ours, and this check also keeps the
    // substr calls below within the name.
    if (name.size() < kStampLength + kExtension.size() || !name.ends_with(kExtension))
        return std::nullopt;
    name.remove_suffix(kExtension.size());
    const std::string_view stamp = name.substr(0, kStampLength);
    if (!AllDigits(stamp))
        return std::nullopt;
    const std::string_view rest = name.substr(kStampLength);
    if (rest.empty())
        return log_file_order{std::string(stamp), 0};
    // "-N" with N from 1, without leading zeros, as OpenLog makes them.
    const std::string_view number = rest.substr(1);
    // AllDigits is tested before number[0] is read, so a bare "-" is refused without reading past
    // the view, and a leading zero as in "-03" is refused too. More than nine digits is refused,
    // which keeps stoul within range.
    if (rest[0] != '-' || !AllDigits(number) || number[0] == '0' || number.size() > 9)
        return std::nullopt;
    return log_file_order{std::string(stamp), std::stoul(std::string(number))};
}

int PruneLogDirectory(const std::string& directory, int keep, const std::string& spare)
{
    const std::unique_ptr<DIR, DirCloser> listing(opendir(directory.c_str()));
    if (!listing)
        return 0;
    std::vector<std::pair<log_file_order, std::string>> files;
    while (const dirent* entry = readdir(listing.get()))
    {
        const std::optional<log_file_order> order = ParseLogFileName(entry->d_name);
        if (!order)
            continue;
        const std::string path = directory + "/" + entry->d_name;
        struct stat info
        {
        };
        // lstat, not stat: a symbolic link that carries a log name is neither followed nor
        // counted.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files.emplace_back(*order, path);
    }
    // Pairs sort by their order first, so the path only breaks ties.
    std::sort(files.begin(), files.end());
    const size_t kept = static_cast<size_t>(std::max(keep, 1));
    int deleted = 0;
    // With 5 files and keep 3, indexes 0 and 1 go. The spare file is skipped without deleting a
    // newer one in its place, so keep + 1 files can remain. A failed unlink is not counted.
    for (size_t i = 0; i + kept < files.size(); ++i)
        if (files[i].second != spare && unlink(files[i].second.c_str()) == 0)
            ++deleted;
    return deleted;
}
