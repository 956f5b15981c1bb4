// The file server in a test LAN: service/FileServer in the tool host, serving a folder of the test's
// own, and outside TFTP clients (curl, tftp-hpa) in a device host. Tests and the benchmark use it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "common/temp_dir.h"
#include "common/test_lan.h"

struct process_cpu
{
    double user = 0;
    double system = 0;
};

class CFileServerLan
{
public:
    static constexpr const char* kServerIp = "10.77.0.1";
    static constexpr const char* kClientIp = "10.77.1.1";

    // Brings up the LAN and a program directory with service/FileServer and its FileServer.ini,
    // written as the tool writes it, naming Served().
    explicit CFileServerLan(const std::string& name);

    bool IsUp() const { return m_lan && m_lan->IsUp() && m_ready; }
    CTestLan& Lan() { return *m_lan; }
    std::string ServiceFolder() const { return m_temp.Path() + "program/service/"; }
    std::string Served() const { return m_temp.Path() + "firmware/"; }
    // Where clients save what they fetch.
    std::string Received() const { return m_temp.Path() + "received/"; }
    std::string Outside() const { return m_temp.Path(); }

    // Starts the server in the tool host, as the tool does: no parameters unless given, its folder
    // as working directory. Waits until it serves, or until it ends (a start that failed).
    CLanProcess StartServer(const std::vector<std::string>& arguments = {},
                            const std::map<std::string, std::string>& environment = {},
                            const std::vector<std::string>& prefix = {});
    static bool Serving(const CLanProcess& server);

    // curl tftp://server/path into Received()/saveAs, in the device host; curl's exit status.
    int Curl(const std::string& path, const std::string& saveAs, const std::vector<std::string>& options = {},
             std::string* output = nullptr);
    CLanProcess StartCurl(const std::string& path, const std::string& saveAs,
                          const std::vector<std::string>& options = {});
    // tftp-hpa in mode "binary" or "netascii" running one command ({"get", remote, local} or
    // {"put", local, remote}); its messages in *output. It exits with 0 even on a TFTP error.
    int Tftp(const std::string& mode, const std::vector<std::string>& command, std::string* output = nullptr);

    // Random loss of every UDP datagram through the switch, both ways (0 removes it).
    bool SetUdpLoss(int percent);
    long UdpDropped();

private:
    CTempDir m_temp;
    std::unique_ptr<CTestLan> m_lan;
    bool m_ready = false;
};

// A file of size bytes in a pattern that shows misplaced blocks.
void WritePatternFile(const std::string& path, uint64_t size);
bool SameFiles(const std::string& left, const std::string& right);
// The process's CPU time so far, from /proc/<pid>/stat.
process_cpu ProcessCpu(pid_t pid);
// How many descriptors the process holds open.
int OpenDescriptors(pid_t pid);
