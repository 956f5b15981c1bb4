/*
 * Counts how often a message was logged, including repeats that the log collapsed into "… N more
 * like this" lines. Each matching line adds one. Each summary line adds its N when its place
 * matches that of a matching line.
 */
#include "common/log_count.h"

#include <set>
#include <vector>

#include "common/temp_dir.h"
#include "support/log.h"

std::string LogPlace(const std::string& line)
{
    const size_t thread = line.find("[ThreadID: ");
    // The place is the first '[' after the one opening the thread id. For example, "[ThreadID:
    // 12][x.cpp:40] …" gives "[x.cpp:40]". A line without a thread id gives an empty place.
    const size_t start = thread == std::string::npos ? std::string::npos : line.find('[', thread + 1);
    const size_t end = start == std::string::npos ? std::string::npos : line.find(']', start);
    return end == std::string::npos ? std::string() : line.substr(start, end - start + 1);
}

size_t CountLogged(const std::string& logPath, const std::function<bool(const std::string& line)>& wanted)
{
    // Pending burst summaries are written first; otherwise repeats still being counted would be
    // missed.
    FlushLogRepeats();
    const std::string text = ReadTextFile(logPath);
    std::vector<std::string> lines;
    // Lines end in CRLF; text after the last CRLF is not counted.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    size_t count = 0;
    std::set<std::string> places;
    for (const std::string& line : lines)
        if (wanted(line))
        {
            ++count;
            places.insert(LogPlace(line));
        }
    const std::string ellipsis = "\xE2\x80\xA6 ";
    for (const std::string& line : lines)
    {
        const size_t at = line.rfind(ellipsis);
        // Summaries count only for places where a wanted line was logged, so the result is wrong
        // if one place logs different messages in the same burst.
        if (at != std::string::npos && line.ends_with(" more like this") && places.count(LogPlace(line)) != 0)
            count += std::stoul(line.substr(at + ellipsis.size()));
    }
    return count;
}

size_t CountLogged(const std::string& logPath, const std::string& part)
{
    return CountLogged(logPath, [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}
