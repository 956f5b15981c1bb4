/*
 * Turns fieldmate-cli's arguments into a CliOptions and the function that runs the chosen command.
 * kCommands describes each command once, and AddCommand builds a CLI11 subcommand from each entry.
 * Every subcommand is bound to the same options and the same positional vector, which works
 * because exactly one subcommand is required. ParseCliArguments catches a missing, help or unknown
 * command before CLI11 parses. It then fills the command's default seconds and lets ReadTargets
 * split the positionals into on/off, a file, MACs and FIELD=VALUE changes. Each error returns
 * kExitUsage with a usage text; help returns kExitOk.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "cli/batch_commands.h"
#include "cli/bridge_command.h"
#include "cli/cli_commands.h"
#include "cli/device_action_command.h"
#include "cli/help_formatter.h"
#include "cli/set_command.h"
#include "cli/show_command.h"
#include "cli/survey_command.h"
#include "cli/upgrade_command.h"
#include "protocol/address_text.h"
#include "protocol/model_table.h"
#include "support/validation_rules.h"

namespace
{

// kNoSeconds as cli_command::seconds leaves --seconds out of a command; kMostSeconds (86400 s, 24
// hours) tops every command's --seconds range.
constexpr int kNoSeconds = -1;
constexpr int kMostSeconds = 86400;

// What a command adds to the options every command has.
enum class Targets
{
    None,
    OneMac,        // show MAC
    MacsAndFields, // set MAC... FIELD=VALUE...
    Macs,          // set-ip, reboot, restore: MAC...
    StateAndMacs,  // transparent-bridge on|off MAC...
    MacAndFields,  // bridge MAC [FIELD=VALUE...]
    FileAndMacs,   // upgrade FILE MAC...
};

// Only set and bridge read FIELD=VALUE. For the other commands an argument with '=' is read as a
// MAC and refused.
bool TakesFields(Targets targets)
{
    return targets == Targets::MacsAndFields || targets == Targets::MacAndFields;
}

// One entry of kCommands: what AddCommand needs to build the subcommand and what ParseCliArguments
// needs to return its run function.
struct cli_command
{
    CliCommand command;
    const char* name;
    const char* summary; // one line in the command list
    const char* help;    // after the command's options in its --help
    int seconds;         // default of --seconds; kNoSeconds: the command takes none
    // The lower bound of --seconds' range check. monitor's default of 0 (until stopped) lies below
    // its bound of 1, so 0 is reached only by leaving --seconds out.
    int leastSeconds;
    bool format; // takes --format
    Targets targets;
    CliRunFunction run;
};

// Appended, after the pointer to COMMAND --help, to the top-level help's footer along with
// kLanguageNote.
const char* kExitCodes = "Exit codes: 0 done (every device done or unchanged), 1 the device store cannot be used,\n"
                         "2 bad arguments or a value the tool's checks refuse (its message on stderr, nothing\n"
                         "sent), 3 another copy of Fieldmate runs, 4 the device link could not start (a port in\n"
                         "use, for example), 5 a device did not confirm (its row says why).\n";

const char* kLanguageNote = "Output is in English whatever the locale (LANG, LC_ALL), so that scripts can read it;\n"
                            "the window speaks the locale's language.\n";

// Each command's help text becomes the footer of its own --help, after its options.
const char* kDiscoverHelp =
    "Searches for devices as the status page does (a discover broadcast at once and every 3 s),\n"
    "then after N seconds (default 10) prints every device found, the devices that answered but\n"
    "have not reported their configuration yet last, marked as pending.\n";

const char* kMonitorHelp = "Prints one JSON line per second with the time since the start and the stored\n"
                           "devices (mac, ip, status, up_time), for N seconds or until stopped (Ctrl+C).\n"
                           "--search runs the status page's search at the start: discover broadcasts\n"
                           "at 0, 3, 6, ... 27 s.\n";

const char* kAdaptersHelp = "Prints the local network adapters the device link uses: number, description,\n"
                            "MAC and IPv4 addresses.\n";

const char* kShowHelp =
    "Searches until the device has reported its configuration (at least one full 3-s round, at most\n"
    "N seconds, default 10) and prints its stored record: one key per column of the device table,\n"
    "codes as numbers, texts as strings, addresses as dotted text, each display text under its _str\n"
    "column name. table: key and value per line; json: one object; csv: a header line and a line of\n"
    "values. MAC in either letter case, with ':' or '-' between the bytes. Exit 5 when the device\n"
    "did not report in time.\n";

const char* kSetHelp =
    "Changes settings as the configuration dialog does. Searches until every named device has\n"
    "reported (at least one full 3-s round), edits each device from its stored record with the\n"
    "dialog's checks (a refused value: the check's message on stderr, exit 2, nothing sent to any\n"
    "device), sends only the changed blocks in the dialog's order, then waits for the answers and\n"
    "for a report with the new values. N (default 30) bounds the search, and then the wait.\n"
    "\n"
    "Fields: ap_name; ip, ip_mask, ip_gateway, ip_dns1, ip_dns2 (dotted; empty: unset). A value is\n"
    "written as show --format json prints it. ip= takes one MAC only (ranges are set-ip's).\n"
    "restart_en (0 or 1), restart_type (day bits: 2 Monday ... 128 Sunday), restart_time (minutes\n"
    "after midnight, checked as the dialog's hour and minute: 1440 is hour 24). vlan_en (0 or 1),\n"
    "vlan_id, vlan_id_wlan, vlan_id_lan, vlan_pvid, vlan_id_lan3, vlan_id_lan4 (1 to 4094). A field\n"
    "the device's dialog would not take (its model lacks it, its work mode or an unchecked enable\n"
    "box disables it) refuses that device.\n"
    "\n"
    "One row per device: mac, ip (its address at the end), result, detail. Results: done (answered,\n"
    "and reported with the new values; an address change: found at the new address), unchanged\n"
    "(nothing differed, nothing sent), no answer, unconfirmed (answered, no report with the new\n"
    "values in time), not found, refused (nothing sent: stopped, or a field the device's dialog would\n"
    "not take). Exit 5 unless every device is\n"
    "done or unchanged.\n";

const char* kSetIpHelp =
    "Addresses devices from a range as the batch IP dialog does. Searches until every named device\n"
    "has reported (at least one full 3-s round), then hands out the addresses from --first to --last\n"
    "in the order the MACs are named, skipping addresses that end in .0 or .255; the devices that\n"
    "did not report take no part, as rows the window does not list. One device gets --first (--last\n"
    "takes no part). --mask, --gateway, --dns1 and --dns2 not given keep the first device's values,\n"
    "as the dialog opens with them; an empty value is unset. The dialog's checks run first (a refused\n"
    "value: the check's message on stderr, exit 2, nothing sent). An address of the range that a\n"
    "device outside the named ones holds is named on stderr with exit 2, and nothing is sent, unless\n"
    "--force. When the range holds fewer addresses than devices, the devices beyond it are refused.\n"
    "Then waits until each device is found at its new address. N (default 30) bounds the search,\n"
    "and then the wait.\n"
    "\n"
    "One row per device: mac, ip (its address at the end), result, detail. Exit 5 unless every\n"
    "device is done.\n";

const char* kTransparentBridgeHelp =
    "Switches the transparent bridge of the devices on or off as the Set Bridge dialog does. Searches\n"
    "until every named device has reported (at least one full 3-s round), sends the switch to each\n"
    "device that has a transparent bridge, and waits until each reports the new state. A device whose\n"
    "model or mode has none (the status page shows N/A) is refused. N (default 20) bounds the search,\n"
    "and then the wait. One row per device: mac, ip, result, detail. Exit 5 unless every device is done.\n";

const char* kTdmaHelp =
    "Switches the TDMA feature (\"Slotra\") of the devices on or off as the Slotra dialog does. Searches\n"
    "until every named device has reported (at least one full 3-s round), sends the switch to each\n"
    "device whose model has the feature, and waits until each reports the new state. A model without\n"
    "it (the status page shows N/A) is refused. N (default 20) bounds the search, and then the wait.\n"
    "One row per device: mac, ip, result, detail. Exit 5 unless every device is done.\n";

const char* kRebootHelp =
    "Restarts the devices as the reboot page does. Searches until every named device has reported\n"
    "(at least one full 3-s round), sends each one reboot request, the access points that bridged\n"
    "stations depend on first and 200 ms ahead of the others, then searches every 3 s until each\n"
    "device has answered, started again after its silence (its up time began anew after the answer)\n"
    "and reported its configuration again. N (default 120) bounds the search, and then the wait.\n"
    "\n"
    "One row per device: mac, ip (its address at the end), result, detail. Results: done (answered\n"
    "and found again after its restart), no answer, unconfirmed (answered, but not found again in\n"
    "time), not found (did not report before anything was sent), refused (stopped before sending).\n"
    "Exit 5 unless every device is done.\n";

const char* kRestoreHelp =
    "Resets the devices to their factory settings as the restore page does, and waits for them as\n"
    "reboot does (see fieldmate-cli reboot --help). N defaults to 120.\n";

const char* kSurveyHelp =
    "Runs the site survey of the device as the bridge wizard's survey list does. Searches until the\n"
    "device has reported its configuration (at least one full 3-s round), empties the survey table,\n"
    "asks the device to survey and waits for its last answer (at most 30 s), then prints the access\n"
    "points the device sees, strongest first: mac, ssid, signal (dBm), channel, secure_mode (the\n"
    "survey's code) and secure_mode_str (its text), exchannel, bandwidth. N (default 40) bounds the\n"
    "search and the survey. Exit 5 when the device did not report, or when its survey did not\n"
    "complete (what arrived is printed all the same).\n";

const char* kBridgeHelp =
    "Makes the device a station of the access point BSSID, as the bridge wizard does. Searches until\n"
    "the device has reported (at least one full 3-s round), surveys as the survey command does, and\n"
    "takes the access point's record from the survey: its SSID, channel and security are preselected\n"
    "as on the wizard's security page, the IP page holds the device's own addresses. The fields\n"
    "given then change the pages, in the pages' order, as if typed in:\n"
    "\n"
    "  security page: bandwidth, channel, ssid, secure_mode (0 None, 1 WEP on the models that list\n"
    "  it, 2 WPA-PSK, 3 WPA2-PSK, 4 Mixed WPA/WPA2-PSK), wpapsk_auth_type (0 AES, 1 TKIP, 2\n"
    "  TKIP&AES), wpapsk_key_value,\n"
    "  wep_auth_type, wep_key_index, wep_key_type0...3, wep_key_value0...3 (the key fields only\n"
    "  with their mode);\n"
    "  IP page: ip, ip_mask, ip_gateway, ip_dns1, ip_dns2 (dotted; empty: unset).\n"
    "\n"
    "A value is written as show --format json prints it. The wizard's checks run on both pages (a\n"
    "refused value: the field or the check's message on stderr, exit 2, nothing sent). Then sends the\n"
    "bridge request and waits for the device's answer. N (default 90) bounds the search, the survey\n"
    "and the wait.\n"
    "\n"
    "One row: mac, ip, result, detail. Results: done (\"Bridge success\"), failed (\"Bridge fail\": the\n"
    "device refused, e.g. a wrong key), no answer, unconfirmed, not found, refused (nothing sent: the\n"
    "mode switch at the AP position, or BSSID not among the access points the device sees; the detail\n"
    "lists those it sees). Exit 5 unless the result is done.\n";

const char* kUpgradeHelp =
    "Upgrades the firmware of devices as the upgrade dialog does, with the tool's own file server.\n"
    "FILE must end in .bin or .BIN, name a readable, non-empty file, and its name must fit the\n"
    "upgrade order (at most 255 bytes); otherwise its message goes to stderr, exit 2, before any\n"
    "search. Searches until every named device has reported (at least one full 3-s round); the\n"
    "devices of the chosen model (--model CODE: a model code or label; default: the model of the\n"
    "first named device that reported) are upgraded, the others are refused. The file's folder is\n"
    "served by service/FileServer (through pkexec when port 69 needs it), which is stopped at the\n"
    "end, also on Ctrl+C. When it does not come up, its reason goes to stderr and nothing is sent.\n"
    "The devices are ordered to fetch the file in batches of ten; each batch ends when every device\n"
    "of it has fetched the file, failed or gone offline (at most 120 s), and the devices that\n"
    "fetched it are told to flash it. Then searches every 3 s until each device is back. N (default\n"
    "400) bounds the search, and then the upgrade.\n"
    "\n"
    "One row per device: mac, ip (its address at the end), result, detail. Results: done (reported\n"
    "Upgrade success and found again after its restart; the detail names its version), failed\n"
    "(reported Upgrade fail), refused (not of the chosen model, or nothing sent: stopped, or the\n"
    "file server did not start), unconfirmed (reported success, not found again in time), no answer,\n"
    "not found. Exit 5 unless every device is done.\n";

// Subcommands are added in this order, so this is the order of the command list. Names must
// differ, because FindCommand returns the first match.
const cli_command kCommands[] = {
    {CliCommand::Discover, "discover", "search for devices and print them", kDiscoverHelp, 10, 0, true, Targets::None,
     RunDiscover},
    {CliCommand::Monitor, "monitor", "print the stored devices once a second, as JSON lines", kMonitorHelp, 0, 1, false,
     Targets::None, RunMonitor},
    {CliCommand::Adapters, "adapters", "print the local network adapters the tool uses", kAdaptersHelp, kNoSeconds, 0,
     true, Targets::None, RunAdapters},
    {CliCommand::Show, "show", "print one device's whole stored record", kShowHelp, 10, 1, true, Targets::OneMac,
     RunShow},
    {CliCommand::Set, "set", "change settings of devices as the configuration dialog does", kSetHelp, 30, 1, true,
     Targets::MacsAndFields, RunSet},
    {CliCommand::SetIp, "set-ip", "address devices from a range as the batch IP dialog does", kSetIpHelp, 30, 1, true,
     Targets::Macs, RunSetIp},
    {CliCommand::TransparentBridge, "transparent-bridge", "switch the transparent bridge of devices on or off",
     kTransparentBridgeHelp, 20, 1, true, Targets::StateAndMacs, RunTransparentBridge},
    {CliCommand::Tdma, "tdma", "switch the TDMA feature (Slotra) of devices on or off", kTdmaHelp, 20, 1, true,
     Targets::StateAndMacs, RunTdma},
    {CliCommand::Reboot, "reboot", "restart devices as the reboot page does", kRebootHelp, 120, 1, true, Targets::Macs,
     RunReboot},
    {CliCommand::Restore, "restore", "reset devices to factory settings as the restore page does", kRestoreHelp, 120, 1,
     true, Targets::Macs, RunRestore},
    {CliCommand::Survey, "survey", "list the access points a device sees, as the bridge wizard's survey does",
     kSurveyHelp, 40, 1, true, Targets::OneMac, RunSurvey},
    {CliCommand::Bridge, "bridge", "make a device a station of an access point, as the bridge wizard does", kBridgeHelp,
     90, 1, true, Targets::MacAndFields, RunBridge},
    {CliCommand::Upgrade, "upgrade", "upgrade the firmware of devices as the upgrade dialog does", kUpgradeHelp, 400, 1,
     true, Targets::FileAndMacs, RunUpgrade},
};

// A linear lookup by exact name. nullptr for an unknown name, which ParseCliArguments checks for
// before CLI11 parses.
const cli_command* FindCommand(std::string_view name)
{
    for (const cli_command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// Leaves format untouched on an unknown text, so the validator can test with a throwaway variable.
bool ReadFormat(const std::string& text, OutputFormat& format)
{
    if (text == "table")
        format = OutputFormat::Table;
    else if (text == "json")
        format = OutputFormat::Json;
    else if (text == "csv")
        format = OutputFormat::Csv;
    else
        return false;
    return true;
}

// An address option's value in the form the address fields give ("" for unset); nothing when it
// is no address.
std::optional<std::string> ReadAddressArgument(const std::string& text)
{
    // An empty value passes through as unset. Any other value is parsed and written back as dotted
    // text, so the stored value is in the form the address fields give.
    if (text.empty())
        return text;
    const std::optional<AddressBytes> bytes = ParseAddressText(text);
    if (!bytes)
        return std::nullopt;
    return IpBytesToText(*bytes);
}

// --first, --last, --mask, ... of set-ip: each an address or empty.
CLI::Option* AddAddressOption(CLI::App* sub, const char* name, const char* help,
                              const std::function<void(const std::string&)>& store)
{
    // The check refuses any text ReadAddressArgument cannot read, with "not an IPv4 address: ...";
    // the function stores the re-rendered form through store.
    return sub
        ->add_option_function<std::string>(
            name, [store](const std::string& text) { store(*ReadAddressArgument(text)); }, help)
        ->option_text("A.B.C.D")
        ->check(CLI::Validator([](std::string& text)
                               { return ReadAddressArgument(text) ? std::string() : "not an IPv4 address: " + text; },
                               "", "address"));
}

// The options and positionals of one command, bound to where the parse puts them.
void AddCommand(CLI::App& app, const cli_command& command, CliOptions& options, std::vector<std::string>& targets)
{
    // Each subcommand binds the same options and targets. Only the chosen subcommand's options and
    // positionals are filled during the parse.
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    sub->group("Commands");
    sub->footer(command.help);
    // --seconds is checked from the command's leastSeconds up to kMostSeconds. Its default is
    // filled in after the parse, not here.
    if (command.seconds != kNoSeconds)
        sub->add_option("--seconds", options.seconds,
                        "how long to search and wait (default " + std::to_string(command.seconds) + ")")
            ->option_text("N")
            ->check(CLI::Range(command.leastSeconds, kMostSeconds));
    // The validator tests the text with a throwaway format; the function then sets options.format.
    if (command.format)
        sub->add_option_function<std::string>(
               "--format", [&options](const std::string& text) { ReadFormat(text, options.format); },
               "output format (default table)")
            ->option_text("table|json|csv")
            ->check(CLI::Validator(
                [](std::string& text)
                {
                    OutputFormat ignored;
                    return ReadFormat(text, ignored) ? std::string()
                                                     : "unknown format " + text + " (table, json or csv)";
                },
                "", "format"));
    if (command.command == CliCommand::Monitor)
        sub->add_flag("--search", options.search, "search as the status page does at the start");
    // show and survey take exactly one MAC; CLI11 refuses none, and refuses more than one.
    if (command.targets == Targets::OneMac)
        sub->add_option("MAC", targets, "the device")->option_text("MAC")->required()->expected(1);
    // The other MAC-list commands take any count of at least one; ReadTargets reads and checks
    // them.
    if (command.targets == Targets::Macs)
        sub->add_option("MAC", targets,
                        command.command == CliCommand::SetIp ? "the devices, in the order they get the addresses"
                                                             : "the devices")
            ->option_text("MAC...")
            ->required();
    // The MACs and the changes arrive in one list; ReadTargets tells them apart by '='.
    if (command.targets == Targets::MacsAndFields)
        sub->add_option("TARGETS", targets, "the devices by MAC, then the changes")
            ->option_text("MAC... FIELD=VALUE...")
            ->required();
    if (command.targets == Targets::StateAndMacs)
        sub->add_option("TARGETS", targets, "on or off, then the devices by MAC")
            ->option_text("on|off MAC...")
            ->required();
    if (command.targets == Targets::MacAndFields)
    {
        sub->add_option("TARGETS", targets, "the device by MAC, then the changes")
            ->option_text("MAC [FIELD=VALUE...]")
            ->required();
        // --to is required and normalized by ReadMacArgument to lowercase with ':' separators, the
        // text RunBridge compares with the survey's entries.
        sub->add_option_function<std::string>(
               "--to", [&options](const std::string& text) { options.bssid = *ReadMacArgument(text); },
               "the access point (its BSSID, as survey prints it)")
            ->option_text("BSSID")
            ->required()
            ->check(CLI::Validator([](std::string& text)
                                   { return ReadMacArgument(text) ? std::string() : "not a MAC address: " + text; },
                                   "", "BSSID"));
    }
    if (command.targets == Targets::FileAndMacs)
    {
        sub->add_option("TARGETS", targets, "the firmware file, then the devices by MAC")
            ->option_text("FILE MAC...")
            ->required();
        // options.model is set only when --model is given; the check accepts a label or a code
        // listed in ModelTable.
        sub->add_option_function<std::string>(
               "--model", [&options](const std::string& text) { options.model = ReadModelArgument(text); },
               "the model to upgrade (default: the first named device's)")
            ->option_text("CODE")
            ->check(CLI::Validator(
                [](std::string& text) {
                    return ReadModelArgument(text) ? std::string()
                                                   : "unknown model " + text + " (codes 1 to 18 and 257 to 278)";
                },
                "", "model"));
    }
    // set-ip's address options: only --first is required, and each one takes an empty value as
    // unset.
    if (command.command == CliCommand::SetIp)
    {
        set_ip_arguments& range = options.range;
        // Each callback writes into options.range through the reference captured here.
        AddAddressOption(sub, "--first", "the first address of the range (one device: its address)",
                         [&range](const std::string& text) { range.first = text; })
            ->required();
        AddAddressOption(sub, "--last", "the last address of the range",
                         [&range](const std::string& text) { range.last = text; });
        AddAddressOption(sub, "--mask", "the subnet mask", [&range](const std::string& text) { range.mask = text; });
        AddAddressOption(sub, "--gateway", "the gateway (empty: none)",
                         [&range](const std::string& text) { range.gateway = text; });
        AddAddressOption(sub, "--dns1", "the primary DNS server (empty: none)",
                         [&range](const std::string& text) { range.dns1 = text; });
        AddAddressOption(sub, "--dns2", "the secondary DNS server (empty: none)",
                         [&range](const std::string& text) { range.dns2 = text; });
        sub->add_flag("--force", options.force, "send even to addresses that devices outside the named ones hold");
    }
}

// The devices and fields of set (or the devices of the other commands) from its positionals; the
// reason they are wrong.
std::optional<std::string> ReadTargets(const cli_command& command, const std::vector<std::string>& targets,
                                       CliOptions& options)
{
    // first counts the leading positionals that are on/off or FILE; the MAC and field loop skips
    // them.
    size_t first = 0;
    if (command.targets == Targets::StateAndMacs)
    {
        // The state word is case-sensitive, so "ON" is refused.
        if (targets.empty() || (targets[0] != "on" && targets[0] != "off"))
            return "the first argument is on or off" + (targets.empty() ? std::string() : ", not " + targets[0]);
        options.on = targets[0] == "on";
        first = 1;
    }
    // FILE is only taken here; checks of the file itself are left to the upgrade command.
    if (command.targets == Targets::FileAndMacs)
    {
        if (targets.empty())
            return "no firmware file named (FILE MAC...)";
        options.file = targets[0];
        first = 1;
    }
    // Each remaining positional is a MAC unless it holds '=' and the command takes fields. For
    // set, "aa:bb:cc:dd:ee:ff ap_name=x" gives one MAC and one change.
    for (const std::string& target : std::vector<std::string>(targets.begin() + first, targets.end()))
    {
        const size_t equals = target.find('=');
        if (equals == std::string::npos || !TakesFields(command.targets))
        {
            const std::optional<std::string> mac = ReadMacArgument(target);
            if (!mac)
                return "not a MAC address: " + target;
            // Duplicates are compared after normalizing, so AA-BB-... and aa:bb:... count as the
            // same device.
            if (std::find(options.macs.begin(), options.macs.end(), *mac) != options.macs.end())
                return "device named twice: " + *mac;
            options.macs.push_back(*mac);
            continue;
        }
        const std::string name = target.substr(0, equals);
        const bool bridge = command.targets == Targets::MacAndFields;
        // For bridge, a name must first pass IsBridgeField and only then is looked up in the set
        // fields, so a set field outside the bridge's pages counts as unknown there.
        const set_field* field = bridge && !IsBridgeField(name) ? nullptr : FindSetField(name);
        if (field == nullptr)
            return "unknown field " + name + " (the fields are " + (bridge ? BridgeFieldNames() : SetFieldNames()) +
                   ")";
        // Fields are compared by their table entry, so each may be given only once.
        for (const set_assignment& given : options.fields)
            if (given.field == field)
                return "field " + name + " given twice";
        // The value is everything after the first '=': "ssid=a=b" gives a=b, and "ip=" gives an
        // empty value.
        options.fields.push_back({field, target.substr(equals + 1)});
    }
    if (command.targets == Targets::StateAndMacs && options.macs.empty())
        return "no device named (on|off MAC...)";
    // bridge needs exactly one MAC; none, or two or more, is refused with the reason and the usage
    // line.
    if (command.targets == Targets::MacAndFields && options.macs.size() != 1)
        return std::string(options.macs.empty() ? "no device named" : "one device is bridged at a time") +
               " (MAC --to BSSID [FIELD=VALUE...])";
    if (command.targets == Targets::FileAndMacs && options.macs.empty())
        return "no device named (FILE MAC...)";
    // Only set goes on to the checks below.
    if (command.targets != Targets::MacsAndFields)
        return std::nullopt;
    if (options.macs.empty())
        return "no device named (MAC... FIELD=VALUE...)";
    if (options.fields.empty())
        return "no change given (FIELD=VALUE, the fields are " + SetFieldNames() + ")";
    // A field marked one-device-only refuses when more than one MAC is named, pointing to set-ip
    // for ranges.
    for (const set_assignment& given : options.fields)
        if (given.field->oneDeviceOnly && options.macs.size() > 1)
            return std::string(given.field->name) + "= takes one device only: addresses for several devices come " +
                   "from a range (set-ip)";
    return std::nullopt;
}

// The error comes first, prefixed with the tool's name, then a blank line and the usage text.
CliParseResult Fail(const std::string& error, const std::string& usage)
{
    return {std::nullopt, kExitUsage, "fieldmate-cli: " + error + "\n\n" + usage, nullptr};
}

} // namespace

// Matches a label, or the code's decimal text exactly, so "07" is not code 7.
std::optional<int> ReadModelArgument(std::string_view text)
{
    for (const ModelEntry& model : ModelTable())
        if (text == model.label || text == std::to_string(model.code))
            return model.code;
    return std::nullopt;
}

std::optional<std::string> ReadMacArgument(std::string_view text)
{
    // Exactly 17 characters: six pairs of hex digits and five separators.
    constexpr size_t kMacTextLength = 17;
    if (text.size() != kMacTextLength)
        return std::nullopt;
    std::string mac(text);
    for (size_t i = 0; i < mac.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(mac[i]);
        // Positions 2, 5, 8, 11 and 14 are separators, ':' or '-' (they may be mixed), and are
        // written back as ':'; the other characters must be hex digits and are lowercased. For
        // example, "AA-bb-0C:11:22:33" gives "aa:bb:0c:11:22:33".
        if (i % 3 == 2)
        {
            if (c != ':' && c != '-')
                return std::nullopt;
            mac[i] = ':';
        }
        else if (!std::isxdigit(c))
            return std::nullopt;
        else
            mac[i] = static_cast<char>(std::tolower(c));
    }
    return mac;
}

CliParseResult ParseCliArguments(const std::vector<std::string>& arguments)
{
    CliOptions options;
    std::vector<std::string> targets;
    CLI::App app("Finds the devices on the LAN and changes their settings, as the window does.", "fieldmate-cli");
    app.formatter(std::make_shared<CCliHelpFormatter>());
    app.footer(std::string("fieldmate-cli COMMAND --help tells more.\n") + kExitCodes + kLanguageNote);
    app.require_subcommand(1);
    for (const cli_command& command : kCommands)
        AddCommand(app, command, options, targets);

    // Handled before CLI11 so that each case gets its own message: no arguments, the word help, or
    // a first word that is neither an option nor a command.
    if (arguments.empty())
        return Fail("no command given", app.help());
    if (arguments[0] == "help")
        return {std::nullopt, kExitOk, app.help(), nullptr};
    // A first argument starting with '-' (such as --help) is left to CLI11.
    if (!arguments[0].starts_with("-") && FindCommand(arguments[0]) == nullptr)
        return Fail("unknown command " + arguments[0], app.help());
    try
    {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    }
    catch (const CLI::CallForHelp&)
    {
        // --help gives the help text with exit code 0 rather than an error.
        return {std::nullopt, kExitOk, app.help(), nullptr};
    }
    catch (const CLI::ParseError& error)
    {
        // Any other parse error, such as a missing MAC, a failed check or an unknown option,
        // returns its message with the help as usage.
        return Fail(error.what(), app.help());
    }

    // The chosen subcommand's name comes from kCommands, and exactly one subcommand is required,
    // so this lookup finds an entry.
    const cli_command& command = *FindCommand(app.get_subcommands().front()->get_name());
    const CLI::App& sub = *app.get_subcommands().front();
    options.command = command.command;
    // Every subcommand binds the same seconds variable, so this command's default is filled in
    // only when --seconds was not given.
    if (command.seconds != kNoSeconds && sub.count("--seconds") == 0)
        options.seconds = command.seconds;
    // Errors in the targets show the subcommand's own help, not the whole tool's.
    if (std::optional<std::string> error = ReadTargets(command, targets, options))
        return Fail(*error, sub.help("fieldmate-cli"));
    // Success carries no message; the caller runs command.run with these options.
    return {options, kExitOk, "", command.run};
}
