// What every command of fieldmate-cli runs on, and the commands that only read: discover, monitor,
// adapters.
#pragma once

#include "cli/cli_options.h"

class AcTransmitManage;
class CSqlManagement;
class IDeviceLink;

// A started engine and store, the device link the window also sends through, and the stop signal:
// stopFd becomes readable on SIGINT or SIGTERM, which ends a command early.
struct cli_context
{
    AcTransmitManage& engine;
    IDeviceLink& link;
    CSqlManagement& store;
    int stopFd = -1;
};

// Each returns the exit code. discover still prints what it found when stopped.
int RunDiscover(cli_context& context, const CliOptions& options);
int RunMonitor(cli_context& context, const CliOptions& options);
int RunAdapters(cli_context& context, const CliOptions& options);
