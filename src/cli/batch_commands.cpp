/*
 * Runs the command line's set-ip, transparent-bridge and tdma commands the way the window would.
 * It searches for the named devices within the time bound and builds the selection from those that
 * reported, deciding refusals up front. It then sends through the device link, waits for each
 * device's stored record to show the change, and prints one row per named MAC. The switch commands
 * share RunSwitch; set-ip adds the dialog's range checks and the address-collision check before
 * anything is sent. A stop during the search marks every undecided row as refused and sends
 * nothing.
 */
#include "cli/batch_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "app/device_link.h"
#include "app/stored_addresses.h"
#include "cli/change_wait.h"
#include "cli/cli_commands.h"
#include "cli/device_search.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "protocol/model_table.h"
#include "requests/batch_ip.h"
#include "requests/switch_request.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// A printf format of the program's own (a language key) filled in.
template <typename... Arguments>
std::string Filled(const char* format, Arguments... arguments)
{
    // The first snprintf only measures; one extra byte holds the terminator the second call
    // writes, and the resize drops it. For example, "%d of %d" with 3 and 10 measures 7, allocates
    // 8 and leaves 7 characters. A negative length gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, arguments...);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, arguments...);
    text.resize(text.size() - 1);
    return text;
}

// The devices named that have reported, in the order named, as the window's selection would hold
// their rows; the others' rows are decided as not found (or stopped).
std::vector<selection_entry> FoundDevices(cli_context& context, std::vector<device_change>& changes,
                                          const std::vector<std::string>& macs,
                                          std::map<std::string, ap_info_stu>& records)
{
    // Every named MAC gets a change row, in the order given. Rows that StartDeviceRow rejects keep
    // what it set, and only the rest enter the selection, with their stored record kept by MAC.
    std::vector<selection_entry> selection;
    for (const std::string& mac : macs)
    {
        device_change& change = changes.emplace_back();
        change.row.mac = mac;
        ap_info_stu record;
        if (!StartDeviceRow(context.store, change.row, change.decided, record))
            continue;
        records[mac] = record;
        selection.push_back({change.row.ip, mac, record.ap_type});
    }
    return selection;
}

void RefuseUndecided(std::vector<device_change>& changes, const std::string& detail)
{
    // Only rows not yet decided are overwritten, so not-found and N/A refusals keep their own
    // detail.
    for (device_change& change : changes)
        if (!change.decided)
        {
            change.decided = true;
            change.row.result = DeviceResult::Refused;
            change.row.detail = detail;
        }
}

device_change* ChangeOf(std::vector<device_change>& changes, const std::string& mac)
{
    // Linear search by MAC that returns the first row with that MAC, or null. Callers pass MACs
    // taken from the selection, which came from these same rows, so they dereference the result
    // without a check.
    for (device_change& change : changes)
        if (change.row.mac == mac)
            return &change;
    return nullptr;
}

// The fields as the dialog would hold them: opened from the first device's IP block, then typed over.
batch_ip_input RangeInput(const ap_info_stu& first, const set_ip_arguments& range)
{
    // The 22 bytes starting at ip_mode are copied straight out of the record. This relies on the
    // config fields from ip_mode onward lying contiguously as the IP block.
    std::array<uint8_t, 22> ipBlock{};
    std::memcpy(ipBlock.data(), &first.config.ip_mode, ipBlock.size());
    batch_ip_input input = BatchIpPrefill(ipBlock);
    input.begin = range.first;
    input.end = range.last.value_or("");
    // Mask, gateway and the two DNS fields keep the device's prefilled value unless the option was
    // given; a given option replaces the field with its text.
    for (auto [given, field] : {std::pair{&range.mask, &input.mask}, std::pair{&range.gateway, &input.gateway},
                                std::pair{&range.dns1, &input.dns1}, std::pair{&range.dns2, &input.dns2}})
        if (*given)
            *field = **given;
    return input;
}

// The device as an installer knows it: its MAC, and its name when it has one.
std::string DeviceText(CSqlManagement& store, const std::string& mac)
{
    ap_info_stu record;
    // A device absent from the store, or stored with an empty name, is shown by its MAC alone.
    if (!FindStoredDevice(store, mac, record) || record.config.ap_name.View().empty())
        return mac;
    return mac + " (" + std::string(record.config.ap_name.View()) + ")";
}

// The stored record holds the IP block the request carried: found at the new address.
bool HoldsAddressing(CSqlManagement& store, const std::string& mac, const std::array<uint8_t, 22>& payload)
{
    ap_info_stu record;
    if (!FindStoredDevice(store, mac, record))
        return false;
    const ap_config_info& c = record.config;
    // The payload is one leading byte followed by five 4-byte addresses in this order, so field i
    // is compared at offset 1 + 4 × i. That puts the IP at 1, mask at 5, gateway at 9, DNS1 at 13
    // and DNS2 at 17, so 21 of the 22 bytes are checked.
    const uint8_t* fields[] = {c.ip, c.ip_mask, c.ip_gateway, c.ip_dns1, c.ip_dns2};
    for (size_t i = 0; i < std::size(fields); ++i)
        if (std::memcmp(fields[i], payload.data() + 1 + 4 * i, 4) != 0)
            return false;
    return true;
}

std::string RequestDetail(const std::string& sent, DeviceResult result, const std::vector<RequestOutcome>& outcomes,
                          const std::string& confirmed, const std::string& unconfirmed, const std::string& when)
{
    if (result == DeviceResult::Done)
        return sent + "; answered and " + confirmed;
    if (result == DeviceResult::Unconfirmed)
        return sent + "; answered, but " + unconfirmed + " " + when;
    // An unanswered first request that was given up on reads differently from one still pending,
    // which is told with the when text.
    if (!outcomes.empty() && outcomes[0] == RequestOutcome::GivenUp)
        return sent + "; the request went unanswered";
    return sent + "; the request was still unanswered " + when;
}

int RunSwitch(cli_context& context, const CliOptions& options, DeviceSwitch which)
{
    // Devices whose model and work mode lack the feature are refused before anything is sent. Each
    // of the rest is sent one switch request, and it counts as done once its stored flag matches
    // the requested on or off.
    const bool bridge = which == DeviceSwitch::TransparentBridge;
    const char* feature = bridge ? "transparent bridge" : "TDMA (Slotra)";
    // One bound serves twice: the search ends by now + seconds, and the wait gets a further full
    // bound from the moment the requests are sent.
    const std::chrono::seconds bound(options.seconds);
    LOG_INFO("fieldmate-cli %s %s, %zu devices, %d seconds", bridge ? "transparent-bridge" : "tdma",
             options.on ? "on" : "off", options.macs.size(), options.seconds);
    const SearchEnd search =
        SearchForDevices(context.link, context.store, options.macs, CliClock::now() + bound, context.stopFd);

    std::vector<device_change> changes;
    std::map<std::string, ap_info_stu> records;
    std::vector<selection_entry> selection;
    // The rule of the status page's "N/A" cells: those devices are never selected.
    for (const selection_entry& entry : FoundDevices(context, changes, options.macs, records))
    {
        const ap_info_stu& record = records[entry.mac];
        if (HasSwitch(which, record.ap_type, record.config.work_mode))
        {
            selection.push_back(entry);
            ChangeOf(changes, entry.mac)->requests = {SwitchMessageType(which)};
            continue;
        }
        device_change& change = *ChangeOf(changes, entry.mac);
        change.decided = true;
        change.row.result = DeviceResult::Refused;
        // Only bridge refusals name the work mode, and then only for models that are not
        // transparent-bridge exceptions, e.g. "<model> has no transparent bridge in <mode> mode
        // (N/A); nothing sent".
        const bool byMode = bridge && !IsTransparentBridgeException(record.ap_type);
        change.row.detail = ModelLabel(record.ap_type) + " has no " + feature +
                            (byMode ? " in " + WorkModeText(record.config.work_mode) + " mode" : "") +
                            " (N/A); nothing sent";
    }
    // On a stop nothing is sent, while rows already refused as N/A or not found keep their own
    // reason.
    if (search == SearchEnd::Stopped)
        RefuseUndecided(changes, "stopped before anything was sent");
    else
        SendSwitch(context.link, selection, which, options.on);

    const std::string sent = std::string("sent ") + feature + (options.on ? " on" : " off");
    const auto start = CliClock::now();
    WaitForChangeResults(
        context, changes,
        [&](const std::string& mac)
        {
            ap_info_stu record;
            if (!FindStoredDevice(context.store, mac, record))
                return false;
            // The stored flag is read as nonzero or zero and compared with the requested state, so
            // any nonzero value counts as on.
            return ((bridge ? record.config.bridge_transparent : record.config.tdmaEn) != 0) == options.on;
        },
        [&](const device_change&, DeviceResult result, const std::vector<RequestOutcome>& outcomes,
            const std::string& when)
        {
            const std::string state = options.on ? "on" : "off";
            return RequestDetail(sent, result, outcomes, "reported " + state, "no report of " + state, when);
        },
        start, start + bound);
    return PrintChangeResults(changes, options.format);
}

} // namespace

int RunSetIp(cli_context& context, const CliOptions& options)
{
    const std::chrono::seconds bound(options.seconds);
    LOG_INFO("fieldmate-cli set-ip, %zu devices, %d seconds", options.macs.size(), options.seconds);
    const SearchEnd search =
        SearchForDevices(context.link, context.store, options.macs, CliClock::now() + bound, context.stopFd);

    std::vector<device_change> changes;
    std::map<std::string, ap_info_stu> records;
    const std::vector<selection_entry> selection = FoundDevices(context, changes, options.macs, records);
    // With no device found, nothing is checked or sent; only the rows already decided are printed.
    if (selection.empty())
        return PrintChangeResults(changes, options.format);

    // The dialog's checks, then what it would ask before sending; nothing is sent to any device
    // before all of them pass.
    const batch_ip_input input = RangeInput(records[selection.front().mac], options.range);
    // The checks are given the number of selected devices; a failure exits with the usage code
    // before any request goes out.
    if (const ValidationResult failure = CheckBatchIp(input, selection.size()))
    {
        std::fprintf(stderr, "fieldmate-cli: %s\n", EnglishValidationMessageText(*failure).c_str());
        return kExitUsage;
    }
    const std::vector<std::string> addresses = BatchIpAddresses(input, selection.size());
    const std::vector<stored_address> collisions =
        FindAddressCollisions(addresses, selection, StoredDeviceAddresses(&context.store));
    if (!collisions.empty() && !options.force)
    {
        for (const stored_address& collision : collisions)
            std::fprintf(
                stderr, "fieldmate-cli: %s\n",
                Filled(kBatchIpCollisionText, collision.ip.c_str(), DeviceText(context.store, collision.mac).c_str())
                    .c_str());
        std::fprintf(stderr, "fieldmate-cli: nothing sent; --force sends the addresses anyway\n");
        return kExitUsage;
    }

    // The devices beyond the range get nothing, as in the window; here their rows say so.
    std::map<std::string, std::array<uint8_t, 22>> payloads;
    for (size_t i = 0; i < selection.size(); ++i)
    {
        device_change& change = *ChangeOf(changes, selection[i].mac);
        // Devices are paired with addresses by position in the selection. For example, 3 selected
        // devices and 2 addresses leave the third row refused, with the range-short text filled
        // with 3 and 2.
        if (i >= addresses.size())
        {
            change.decided = true;
            change.row.result = DeviceResult::Refused;
            change.row.detail = Filled(kBatchIpRangeShortText, int(selection.size()), int(addresses.size())) +
                                " No address is left for it; nothing sent";
            continue;
        }
        // kMsgIpSet is the request the wait tracks for this row.
        change.requests = {kMsgIpSet};
        payloads[selection[i].mac] = BatchIpPayload(input, addresses[i]);
    }
    if (search == SearchEnd::Stopped)
        RefuseUndecided(changes, "stopped before anything was sent");
    else
        SendBatchIp(context.link, selection, input);

    const auto start = CliClock::now();
    WaitForChangeResults(
        context, changes, [&](const std::string& mac) { return HoldsAddressing(context.store, mac, payloads[mac]); },
        [&](const device_change& change, DeviceResult result, const std::vector<RequestOutcome>& outcomes,
            const std::string& when)
        {
            const std::array<uint8_t, 22>& payload = payloads[change.row.mac];
            // The detail names the new IP from payload bytes 1 to 4, the address built for that
            // device.
            const std::string address = IpBytesToText(std::span<const uint8_t, 4>(payload.data() + 1, 4));
            return RequestDetail("sent IP " + address, result, outcomes, "found at the new address",
                                 "not found at the new address", when);
        },
        start, start + bound);
    return PrintChangeResults(changes, options.format);
}

int RunTransparentBridge(cli_context& context, const CliOptions& options)
{
    // The two switch commands differ only in which switch RunSwitch sends and checks.
    return RunSwitch(context, options, DeviceSwitch::TransparentBridge);
}

int RunTdma(cli_context& context, const CliOptions& options)
{
    return RunSwitch(context, options, DeviceSwitch::Tdma);
}
