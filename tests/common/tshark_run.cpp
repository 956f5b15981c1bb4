/*
 * Runs tshark with the project's Lua dissector over a capture file, with stdout and stderr sent to
 * files in a temporary directory that are read back after tshark exits. TsharkFields builds the
 * `-T fields` arguments, calls RunTshark and turns each output line into a map from field name to
 * its occurrences, splitting lines at tabs and columns at the aggregator character. When tshark is
 * not installed the program path is empty, the spawn fails and the result keeps status -1 with no
 * output.
 */
#include "common/tshark_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/temp_dir.h"

extern char** environ;

namespace
{

// Occurrences of one field are joined with this; it appears in no text the tests decode.
constexpr char kAggregator = '\x1f';

// std::getline drops a final empty part, so it is added back: "a\tb\t" gives {"a", "b", ""}, while
// "" gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

} // namespace

std::string TsharkProgram()
{
    for (const char* path : {"/usr/bin/tshark", "/usr/local/bin/tshark"})
        if (access(path, X_OK) == 0)
            return path;
    return {};
}

std::string DissectorScript()
{
    return FIELDMATE_SOURCE_DIR "/contrib/wireshark/fieldmate.lua";
}

TsharkOutput RunTshark(const std::string& capture, const std::vector<std::string>& arguments)
{
    TsharkOutput result;
    CTempDir directory;
    const std::string outPath = directory.Path() + "out";
    const std::string errorPath = directory.Path() + "errors";
    std::vector<std::string> command = {TsharkProgram(), "-X", "lua_script:" + DissectorScript(), "-n", "-r", capture};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    // posix_spawn does not search PATH, which is why TsharkProgram returns a full path; the test's
    // own environment is passed on.
    const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    if (!started)
        return result;
    int status = 0;
    // status stays -1 unless tshark exited normally.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = ReadTextFile(outPath);
    for (const std::string& line : Split(ReadTextFile(errorPath), '\n'))
        if (!line.empty() && line.find("This could be dangerous") == std::string::npos)
            result.errors += line + "\n";
    return result;
}

std::vector<TsharkFrame> TsharkFields(const std::string& capture, const std::vector<std::string>& fields,
                                      TsharkOutput* run)
{
    // occurrence=a keeps every occurrence of a field in one column, joined with the aggregator.
    std::vector<std::string> arguments = {"-T",           "fields", "-E",
                                          "occurrence=a", "-E",     std::string("aggregator=") + kAggregator};
    // The frame number first, so that no line is empty.
    std::vector<std::string> columnsAsked = {"frame.number"};
    columnsAsked.insert(columnsAsked.end(), fields.begin(), fields.end());
    for (const std::string& field : columnsAsked)
    {
        arguments.push_back("-e");
        arguments.push_back(field);
    }
    *run = RunTshark(capture, arguments);
    std::vector<TsharkFrame> frames;
    for (const std::string& line : Split(run->out, '\n'))
    {
        if (line.empty())
            continue;
        const std::vector<std::string> columns = Split(line, '\t');
        TsharkFrame frame;
        // Columns are matched to fields by position; an empty column leaves its field out of the
        // map. With fields {"udp.port"}, the line "1\t5000<aggregator>6000" becomes {frame.number:
        // ["1"], udp.port: ["5000", "6000"]}.
        for (size_t i = 0; i < columnsAsked.size() && i < columns.size(); ++i)
            if (!columns[i].empty())
                frame[columnsAsked[i]] = Split(columns[i], kAggregator);
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::string First(const TsharkFrame& frame, const std::string& field)
{
    const auto found = frame.find(field);
    return found == frame.end() || found->second.empty() ? std::string() : found->second.front();
}
