/*
 * Implements IUpgradeServer over the system and INI helpers. Configure writes the served folder
 * into the INI file. Start ends any old servers, then launches FileServer with its output going to
 * the log file, through pkexec only when nothing else lets it bind port 69. Running means a
 * FileServer process in this network plus the serving note in the log, and the failure reason is
 * read from the same log. The pid of the last launch is kept atomically, so IsAuthorizing and Stop
 * can tell whether pkexec is still waiting for a password.
 */
#include "app/upgrade_server_control.h"

#include <cstring>
#include <endian.h>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <signal.h>
#include <sstream>
#include <sys/xattr.h>
#include <unistd.h>

#include "app/application_app.h"
#include "support/operate_file_ini.h"
#include "support/operate_system_info.h"
#include "support/program_dir.h"
#include "support/user_dirs.h"

namespace
{

constexpr int kTftpPort = 69;
constexpr const char* kServerNotePrefix = "FileServer: ";
constexpr const char* kServingNote = "FileServer: serving ";

// The program may bind port 69 without root: its file carries cap_net_bind_service, effective.
bool HasBindCapability(const std::string& path)
{
    // The buffer is sized for the largest (namespaced) capability layout. Only the first two
    // little-endian 32-bit words are read: magic_etc and the low permitted word. A shorter or
    // absent attribute (getxattr returns -1) counts as no capability.
    uint8_t data[sizeof(vfs_ns_cap_data)] = {};
    const ssize_t length = getxattr(path.c_str(), "security.capability", data, sizeof(data));
    if (length < static_cast<ssize_t>(sizeof(uint32_t) * 2))
        return false;
    uint32_t magic = 0;
    uint32_t permitted = 0;
    std::memcpy(&magic, data, sizeof(magic));
    std::memcpy(&permitted, data + sizeof(magic), sizeof(permitted));
    magic = le32toh(magic);
    permitted = le32toh(permitted);
    // CAP_NET_BIND_SERVICE is below 32, so its bit lies in the first permitted word; the effective
    // flag must also be set for the bind to work without elevation.
    return (magic & VFS_CAP_FLAGS_EFFECTIVE) != 0 && (permitted & CAP_TO_MASK(CAP_NET_BIND_SERVICE)) != 0;
}

// Any user may bind port 69 in this network namespace.
bool LowPortsAreFree()
{
    // If the file cannot be opened or parsed, the extraction fails and the result is false, so the
    // start treats port 69 as privileged.
    std::ifstream file("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    int first = 1024;
    return file >> first && first <= kTftpPort;
}

std::string TrimLine(std::string line)
{
    // Trailing carriage returns and spaces are stripped, so CRLF log lines match the note prefixes
    // and blank-looking lines are skipped.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

} // namespace

// m_serviceFolder is declared, and so initialized, before m_dataFolder. That lets the
// empty-dataFolder fallback copy it, and the emptiness test reads dataFolder before it is moved
// from.
CUpgradeServerControl::CUpgradeServerControl(const COperateSystemInfo& system, const COperateFileIni& ini,
                                             std::string serviceFolder, std::string dataFolder)
    : m_system(system), m_ini(ini), m_serviceFolder(std::move(serviceFolder)),
      m_dataFolder(dataFolder.empty() ? m_serviceFolder : std::move(dataFolder))
{
}

bool CUpgradeServerControl::Configure(const std::string& folder, std::string* reason)
{
    std::error_code ignored;
    // The data folder is created first so the INI file has a directory. A failure here is ignored
    // and surfaces as the write failing.
    std::filesystem::create_directories(m_dataFolder, ignored);
    if (m_ini.WriteValue(kFileServerSection, kFileServerDirectoryKey, folder, IniPath()))
        return true;
    *reason = "cannot write " + IniPath();
    return false;
}

bool CUpgradeServerControl::StartNeedsElevation() const
{
    // Elevation happens only when all three hold: the helper says it is needed, port 69 is
    // privileged in this namespace, and the program file lacks the effective bind capability. If
    // any one fails, the launch is plain.
    return m_system.NeedsElevation() && !LowPortsAreFree() && !HasBindCapability(ProgramPath());
}

bool CUpgradeServerControl::Start(std::string* reason)
{
    // Ending earlier servers first also kills a pkexec left from a previous start, found through
    // the old m_started.
    Stop();
    program_launch how;
    how.elevated = StartNeedsElevation();
    how.outputPath = LogPath();
    // --config with the INI path is passed only when the data folder differs from the service
    // folder. When both are the same, no arguments are given.
    if (m_dataFolder != m_serviceFolder)
        how.arguments = {"--config", IniPath()};
    const std::optional<pid_t> started = m_system.LaunchProgram(ProgramPath(), "", how);
    // A failed launch records -1, which IsAuthorizing and Stop both ignore.
    m_started = started.value_or(-1);
    if (started)
        return true;
    *reason = access(ProgramPath().c_str(), X_OK) == 0 ? "cannot start " + ProgramPath()
                                                       : ProgramPath() + " is missing or not executable";
    return false;
}

std::string CUpgradeServerControl::ReadLog() const
{
    std::ifstream file(LogPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool CUpgradeServerControl::IsRunning()
{
    // Both must hold: a FileServer process alone does not count until the log also carries the
    // serving note.
    return m_system.FindProcessByName(kFileServerProgram, ProcessScope::ThisNetwork).has_value() &&
           ReadLog().find(kServingNote) != std::string::npos;
}

bool CUpgradeServerControl::IsAuthorizing()
{
    const pid_t started = m_started;
    // While the launched pid still bears the name pkexec, elevation has not yet handed over to the
    // server, so the user is taken to be still asked.
    return started > 0 && COperateSystemInfo::ProcessName(started) == "pkexec";
}

std::string CUpgradeServerControl::FailureReason()
{
    std::istringstream lines(ReadLog());
    std::string line;
    std::string serverSaid;
    std::string firstSaid;
    // Keeps the last server line that is not the serving note, or else the first non-blank line of
    // the log. For example, a log of "FileServer: serving ..." followed by "FileServer: cannot
    // bind" gives "cannot bind".
    while (std::getline(lines, line))
    {
        line = TrimLine(line);
        if (line.empty())
            continue;
        if (firstSaid.empty())
            firstSaid = line;
        if (line.starts_with(kServerNotePrefix) && !line.starts_with(kServingNote))
            serverSaid = line.substr(std::strlen(kServerNotePrefix));
    }
    return serverSaid.empty() ? firstSaid : serverSaid;
}

void CUpgradeServerControl::Stop()
{
    // A start still asking for the password would otherwise bring a server up after the end.
    const pid_t started = m_started;
    if (started > 0 && COperateSystemInfo::ProcessName(started) == "pkexec")
        kill(started, SIGKILL);
    // Both names are ended only within this network scope, the other tool's program first, then
    // FileServer.
    m_system.EndAllProcessesByName(kOtherFileServerProgram, ProcessScope::ThisNetwork);
    m_system.EndAllProcessesByName(kFileServerProgram, ProcessScope::ThisNetwork);
}

IUpgradeServer& ProgramUpgradeServer()
{
    CApplicationApp& application = CApplicationApp::Instance();
    const std::string service = application.ProgramDirectory() + "service/";
    // The static control is built on the first call, and its data folder is chosen once then:
    // service/ when that folder is writable, otherwise service/ under the state directory.
    static CUpgradeServerControl control(application.SystemInfo(), application.FileIni(), service,
                                         IsWritableDirectory(service) ? service : GetStateDirectory() + "service/");
    return control;
}
