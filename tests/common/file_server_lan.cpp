/*
 * A test fixture that runs the file server inside a test LAN, plus free helpers for file contents
 * and /proc readings. The constructor prepares a temporary program folder holding a copy of
 * FileServer and an ini naming the served folder, brings up the LAN, and gives the device host a
 * client address. It then reports success only through IsUp(), which other methods need because
 * m_lan stays null if the ini write fails. StartServer runs the server in the tool host, while
 * Curl, StartCurl and Tftp run clients in the device host. SetUdpLoss installs an nftables drop
 * rule in the switch host, and UdpDropped reads that rule's counter.
 */
#include "common/file_server_lan.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/wait_for.h"
#include "support/operate_file_ini.h"

namespace fs = std::filesystem;

// Each early return leaves m_ready false, so a failed step shows up only as IsUp() returning
// false.
CFileServerLan::CFileServerLan(const std::string& name)
{
    // Others (the user a server switches to, the user a test runs it as) must reach the files.
    fs::permissions(m_temp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(ServiceFolder());
    // Served() and Received() both end in '/', so file names are appended to them directly.
    fs::create_directories(Served());
    fs::create_directories(Received());
    fs::copy_file(FIELDMATE_BINARY_DIR "/service/FileServer", ServiceFolder() + "FileServer");
    const std::string served = Served();
    // The tool writes the folder without its trailing slash.
    if (!COperateFileIni().WriteValue("SERVER", "Directory", served.substr(0, served.size() - 1),
                                      ServiceFolder() + "FileServer.ini"))
        return;
    m_lan = std::make_unique<CTestLan>(name);
    if (!m_lan->IsUp())
        return;
    m_ready = m_lan->Run("dev1", {"ip", "addr", "add", std::string(kClientIp) + "/16", "dev", "eth0"}) == 0;
}

bool CFileServerLan::Serving(const CLanProcess& server)
{
    // The server counts as ready once this text has appeared anywhere in its output so far.
    return server.Output().find("FileServer: serving ") != std::string::npos;
}

CLanProcess CFileServerLan::StartServer(const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment,
                                        const std::vector<std::string>& prefix)
{
    // The tool starts it in its own folder; "ip netns exec" keeps the working directory, so cd there.
    std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", ServiceFolder()};
    command.insert(command.end(), prefix.begin(), prefix.end());
    command.push_back(ServiceFolder() + "FileServer");
    command.insert(command.end(), arguments.begin(), arguments.end());
    CLanProcess server = m_lan->Start("tool", command, environment);
    // The result of WaitFor is not checked, so after 20 s the process is returned whatever its
    // state, and callers test Serving() themselves.
    WaitFor([&server] { return Serving(server) || !server.Running(); }, std::chrono::seconds(20));
    return server;
}

int CFileServerLan::Curl(const std::string& path, const std::string& saveAs, const std::vector<std::string>& options,
                         std::string* output)
{
    CLanProcess curl = StartCurl(path, saveAs, options);
    // curl's exit status comes from Wait with a five-minute limit; the output is copied only when
    // the caller asked for it.
    const int status = curl.Wait(std::chrono::minutes(5));
    if (output != nullptr)
        *output = curl.Output();
    return status;
}

CLanProcess CFileServerLan::StartCurl(const std::string& path, const std::string& saveAs,
                                      const std::vector<std::string>& options)
{
    // -sS keeps curl quiet apart from errors, and -o saves the fetched file under Received().
    std::vector<std::string> command = {"curl", "-sS", "-o", Received() + saveAs};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(std::string("tftp://") + kServerIp + "/" + path);
    return m_lan->Start("dev1", command);
}

int CFileServerLan::Tftp(const std::string& mode, const std::vector<std::string>& command, std::string* output)
{
    // With -c, tftp runs the one command given and then exits.
    std::vector<std::string> full = {"tftp", "-m", mode, kServerIp, "-c"};
    full.insert(full.end(), command.begin(), command.end());
    return m_lan->Run("dev1", full, output);
}

bool CFileServerLan::SetUdpLoss(int percent)
{
    // The old table is deleted first so repeated calls replace the rule rather than add to it; the
    // status is ignored because the table may not exist yet.
    m_lan->Run("sw", {"nft", "delete", "table", "bridge", "fmtest_tftp_loss"});
    if (percent <= 0)
        return true;
    const std::string rules = m_temp.Path() + "loss.nft";
    // For each UDP datagram forwarded by the bridge, numgen draws 0 to 99; draws below percent are
    // counted in "dropped" and discarded. For example, percent 10 drops draws 0 to 9, about one
    // datagram in ten.
    WriteTextFile(rules, "table bridge fmtest_tftp_loss {\n"
                         "  counter dropped { }\n"
                         "  chain forward {\n"
                         "    type filter hook forward priority 0;\n"
                         "    meta l4proto udp numgen random mod 100 < " +
                             std::to_string(percent) +
                             " counter name \"dropped\" drop\n"
                             "  }\n"
                             "}\n");
    return m_lan->Run("sw", {"nft", "-f", rules}) == 0;
}

long CFileServerLan::UdpDropped()
{
    std::string output;
    m_lan->Run("sw", {"nft", "list", "counter", "bridge", "fmtest_tftp_loss", "dropped"}, &output);
    std::istringstream words(output);
    // Scans the listing for the word "packets" and reads the number after it; gives -1 when it
    // never appears, as when no loss table is installed.
    for (std::string word; words >> word;)
        if (word == "packets" && words >> word)
            return std::stol(word);
    return -1;
}

void WritePatternFile(const std::string& path, uint64_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Writes in 1 MiB chunks; the last chunk is cut to what is left of size.
    std::vector<char> chunk(1 << 20);
    for (uint64_t done = 0; done < size;)
    {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - done));
        for (size_t i = 0; i < length; ++i)
        {
            const uint64_t at = done + i;
            // Each byte depends on its file offset. For example, offset 1 gives 7, and offset 509
            // gives (3563 + 1) & 0xFF = 236. The at/509 term shifts the pattern, so blocks 256
            // bytes apart still differ.
            chunk[i] = static_cast<char>((at * 7 + at / 509) & 0xFF);
        }
        file.write(chunk.data(), static_cast<std::streamsize>(length));
        done += length;
    }
}

bool SameFiles(const std::string& left, const std::string& right)
{
    std::ifstream a(left, std::ios::binary);
    std::ifstream b(right, std::ios::binary);
    if (!a || !b)
        return false;
    std::vector<char> x(1 << 20), y(1 << 20);
    while (true)
    {
        a.read(x.data(), static_cast<std::streamsize>(x.size()));
        b.read(y.data(), static_cast<std::streamsize>(y.size()));
        // Each pass compares both the counts read and the bytes, so files of different lengths
        // differ at the pass where one runs short.
        if (a.gcount() != b.gcount() || !std::equal(x.begin(), x.begin() + a.gcount(), y.begin()))
            return false;
        // Both streams read nothing at the same time, so every byte matched.
        if (a.gcount() == 0)
            return true;
    }
}

process_cpu ProcessCpu(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name is enclosed in parentheses and may itself contain ')', so the last one ends
    // it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // number starts at 3 because the substring begins with the state field.
    for (int number = 3; fields >> field; ++number)
    {
        if (number == 14)
            user = std::stoull(field);
        if (number == 15)
        {
            system = std::stoull(field);
            break;
        }
    }
    // utime and stime are in clock ticks; dividing by the ticks per second gives seconds.
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return {static_cast<double>(user) / tick, static_cast<double>(system) / tick};
}

int OpenDescriptors(pid_t pid)
{
    std::error_code error;
    int count = 0;
    // The error_code overloads stop the count at the first error instead of throwing; a process
    // that is gone gives 0.
    for (fs::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end; !error && entry != end;
         entry.increment(error))
        ++count;
    return count;
}
