// The command line of fieldmate-cli: commands, options and exit codes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/set_fields.h"

enum class CliCommand
{
    Discover,
    Monitor,
    Adapters,
    Show,
    Set,
    SetIp,
    TransparentBridge,
    Tdma,
    Reboot,
    Restore,
    Survey,
    Bridge,
    Upgrade,
};

enum class OutputFormat
{
    Table,
    Json,
    Csv,
};

// Exit codes: each failure has its own, so that scripts can tell them apart.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;       // the device store cannot be used
constexpr int kExitUsage = 2;         // bad arguments, or a value the tool's checks refuse (nothing sent)
constexpr int kExitOtherInstance = 3; // another copy of the tool (window or command line) runs
constexpr int kExitEngineFailed = 4;  // the device link could not start (a port in use, for example)
constexpr int kExitUnconfirmed = 5;   // at least one device did not confirm (not found, no answer, ...)

// set-ip: the range and the addresses every device gets, each dotted or empty (unset). One not
// given keeps what the first device has, as the batch IP dialog opens with it.
struct set_ip_arguments
{
    std::string first;
    std::optional<std::string> last;
    std::optional<std::string> mask;
    std::optional<std::string> gateway;
    std::optional<std::string> dns1;
    std::optional<std::string> dns2;
};

struct CliOptions
{
    CliCommand command = CliCommand::Discover;
    // How long to search and wait (monitor: to run; 0 there: until stopped). Each command has its default.
    int seconds = 10;
    OutputFormat format = OutputFormat::Table;
    bool search = false;                // monitor: search as the status page does while it runs
    std::vector<std::string> macs;      // the devices in the tool's MAC form, as named
    std::vector<set_assignment> fields; // set, bridge: FIELD=VALUE in the order given
    std::string bssid;                  // bridge: the access point, in the tool's MAC form
    set_ip_arguments range;             // set-ip
    bool force = false;                 // set-ip: send even to addresses other devices hold
    bool on = false;                    // transparent-bridge, tdma: on or off
    std::string file;                   // upgrade: the firmware file as named
    std::optional<int> model;           // upgrade: the model code to upgrade; none: the first device's
};

struct cli_context;
using CliRunFunction = int (*)(cli_context& context, const CliOptions& options);

struct CliParseResult
{
    std::optional<CliOptions> options; // nothing when the run ends here
    int exitCode = kExitOk;
    std::string output;           // help text (stdout) or the error with the usage (stderr)
    CliRunFunction run = nullptr; // the command to run with the options
};

CliParseResult ParseCliArguments(const std::vector<std::string>& arguments);

// A model as --model names it: its code (1 to 18, 257 to 278) or its label; nothing when it is
// neither.
std::optional<int> ReadModelArgument(std::string_view text);

// A MAC as a command names it (either letter case, ':' or '-' between the bytes) in the tool's own
// form; nothing when it is no MAC.
std::optional<std::string> ReadMacArgument(std::string_view text);
