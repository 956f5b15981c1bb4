// Operating-system services: elevation, starting helper programs, finding and ending processes.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Which processes a lookup by name sees.
enum class ProcessScope
{
    Everywhere,  // every process of the system
    ThisNetwork, // only those in the caller's network namespace: a server elsewhere holds none of its ports
};

// How LaunchProgram starts a program.
struct program_launch
{
    bool elevated = false;  // through pkexec, when it exists
    std::string outputPath; // the program's stdout and stderr, written to this file made anew; empty: discarded
    std::vector<std::string> arguments; // after the parameters, each passed as one word, spaces and all
};

class COperateSystemInfo
{
public:
    COperateSystemInfo();

    // Kept for the callers that test "code above 4": here that means elevation is needed (not root).
    int OperatingSystemCode() const { return m_operatingSystemCode; }
    bool IsWow64() const { return m_isWow64; }
    bool NeedsElevation() const { return m_operatingSystemCode > 4; }

    // Starts the program with no terminal, its folder as working directory, through pkexec when
    // elevation is needed and pkexec exists. With wait set, returns after the program has ended.
    bool StartProgram(const std::string& path, const std::string& parameters, bool wait) const;

    // Starts the program as StartProgram does without waiting, elevated or not as asked, and keeps
    // what it writes when asked to. The started process (pkexec while it asks for the password, then
    // the program itself), or nothing when it could not be started.
    std::optional<pid_t> LaunchProgram(const std::string& path, const std::string& parameters,
                                       const program_launch& how) const;

    // The first process whose executable file name equals name exactly.
    std::optional<pid_t> FindProcessByName(const std::string& name,
                                           ProcessScope scope = ProcessScope::Everywhere) const;

    // Ends every process of that name. One that cannot be ended is left alone, and the others are
    // still ended.
    void EndAllProcessesByName(const std::string& name, ProcessScope scope = ProcessScope::Everywhere) const;

    // The executable file name of a running process; empty when it is gone or a zombie.
    static std::string ProcessName(pid_t pid);

private:
    int m_operatingSystemCode = 3;
    bool m_isWow64 = false;
};
