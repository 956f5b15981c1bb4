// The file server of an upgrade as the front ends see it: configured with the firmware's folder,
// started, checked, and stopped by the names of its processes. The window and the command line use
// the program's own (service/FileServer); tests hand the window one that records.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "support/language.h"

constexpr const char* kFileServerProgram = "FileServer";
// A server program of the same role that an earlier tool may have left running.
constexpr const char* kOtherFileServerProgram = "tftpd32_svc_kv";
constexpr const char* kFileServerIniName = "FileServer.ini";
constexpr const char* kFileServerSection = "SERVER";
constexpr const char* kFileServerDirectoryKey = "Directory";
// What the server and its elevation say, kept beside it so that a failed start can be explained.
constexpr const char* kFileServerLogName = "FileServer.log";

// Language key of what the window and the command line say when the server did not come up; %s is
// the reason.
constexpr const char* kUpgradeServerFailedText = TextKey("The file server did not start: %s");

class IUpgradeServer
{
public:
    virtual ~IUpgradeServer() = default;

    // Writes the folder into service/FileServer.ini (section SERVER, key Directory). False, with the
    // reason, when the file cannot be written.
    virtual bool Configure(const std::string& folder, std::string* reason) = 0;
    // Ends any running server, then starts service/FileServer anew, without waiting for it. False,
    // with the reason, when it could not be started at all.
    virtual bool Start(std::string* reason) = 0;
    // The server runs and serves: a process of its name in this network, which said it serves.
    virtual bool IsRunning() = 0;
    // The start still waits for the user to allow it (the password pkexec asks for).
    virtual bool IsAuthorizing() = 0;
    // Why the server does not run, in its own words or the elevation's; empty when neither said.
    virtual std::string FailureReason() = 0;
    // Ends every process named tftpd32_svc_kv, then every one named FileServer, in this network,
    // and a start still waiting for the user.
    virtual void Stop() = 0;
};

// Waits for duration or until a stop is requested.
using ServerPauseFunc = std::function<void(std::chrono::milliseconds duration, std::stop_token stop)>;

// How long a start that asks the user for a password is waited for.
constexpr std::chrono::seconds kUpgradeServerAuthorizeLimit{60};

// The request thread's check after the start: 3 s, then up to three looks 1 s apart for the running
// server; while the user is still asked to allow the start, the looks go on (up to the limit). True
// when it runs. pause waits (null: a sleep that a stop cuts short); false at once on a stop.
bool WaitForUpgradeServer(IUpgradeServer& server, std::stop_token stop, const ServerPauseFunc& pause = {});

// The reason to show when the server did not come up: its own words, or what the check saw.
std::string UpgradeServerFailureReason(IUpgradeServer& server);
