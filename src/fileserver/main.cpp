// FileServer: serves one folder read-only over TFTP until it is told to stop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/stop_signal.h"
#include "fileserver/file_server.h"
#include "fileserver/privileges.h"
#include "fileserver/server_note.h"
#include "fileserver/server_options.h"
#include "support/program_dir.h"

int main(int argc, char* argv[])
{
    std::string error;
    const std::optional<file_server_arguments> arguments =
        ParseServerArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!arguments)
    {
        ServerNote("%s", error.c_str());
        std::fputs(kFileServerUsage, stderr);
        return 2;
    }
    if (arguments->help)
    {
        std::fputs(kFileServerUsage, stdout);
        return 0;
    }
    // Its own folder, wherever it was started from: the tool starts it there, but a user may not.
    const std::string iniPath =
        arguments->configPath.empty() ? ComputeProgramDirectory() + "FileServer.ini" : arguments->configPath;
    const std::optional<std::string> directory = ReadServedDirectory(iniPath, &error);
    if (!directory)
    {
        ServerNote("%s", error.c_str());
        return 1;
    }
    // Before the socket exists, so that a stop at any moment ends the run in order.
    const int stopFd = InstallStopSignals();
    file_server_settings settings;
    settings.directory = *directory;
    settings.port = arguments->port;
    CFileServer server(settings);
    if (stopFd < 0 || !server.Open(&error))
    {
        ServerNote("%s", stopFd < 0 ? "cannot watch for stop signals" : error.c_str());
        return 1;
    }
    if (!DropToInvokingUser(&error))
    {
        ServerNote("%s", error.c_str());
        return 1;
    }
    ServerNote("serving %s on UDP port %u", directory->c_str(), static_cast<unsigned>(settings.port));
    if (!server.Run(stopFd))
    {
        ServerNote("the event loop failed");
        return 1;
    }
    ServerNote("stopped");
    return 0;
}
