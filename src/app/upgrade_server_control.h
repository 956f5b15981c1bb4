// The program's own file server, service/FileServer: configured through its INI file, started
// (through pkexec when it could not bind port 69 otherwise) with what it says kept in
// service/FileServer.log, and found and ended by the names of its processes in this network only.
#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>

#include "app/upgrade_server.h"

class COperateFileIni;
class COperateSystemInfo;

class CUpgradeServerControl : public IUpgradeServer
{
public:
    // serviceFolder holds the program; dataFolder (empty: serviceFolder) takes its INI file and what
    // it says. Both end in '/'. The helpers outlive the control.
    CUpgradeServerControl(const COperateSystemInfo& system, const COperateFileIni& ini, std::string serviceFolder,
                          std::string dataFolder = {});

    bool Configure(const std::string& folder, std::string* reason) override;
    bool Start(std::string* reason) override;
    bool IsRunning() override;
    bool IsAuthorizing() override;
    std::string FailureReason() override;
    void Stop() override;

    std::string ProgramPath() const { return m_serviceFolder + kFileServerProgram; }
    std::string IniPath() const { return m_dataFolder + kFileServerIniName; }
    std::string LogPath() const { return m_dataFolder + kFileServerLogName; }
    // Whether a start goes through pkexec: not root, no cap_net_bind_service on the program, and
    // port 69 is privileged here.
    bool StartNeedsElevation() const;

private:
    std::string ReadLog() const;

    const COperateSystemInfo& m_system;
    const COperateFileIni& m_ini;
    std::string m_serviceFolder;
    std::string m_dataFolder;
    std::atomic<pid_t> m_started{-1}; // what the last start ran: pkexec, then the server
};

// The control of the program directory's service folder, over the application object's helpers. An
// installed program folder is not the user's to write: then the INI file and the server's words go
// to the service folder beside the run's log and database, and the server is told where its INI is.
IUpgradeServer& ProgramUpgradeServer();
