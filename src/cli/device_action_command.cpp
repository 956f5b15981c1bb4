/*
 * Runs reboot or restore on the named devices: it searches for them, builds one result row per
 * named MAC, sends the action to those it can, then polls the engine and the store until every row
 * has its result, the time runs out or a stop comes. Each device_return pairs its output row with
 * a CRestartWatch that reads the successive looks; ReturnResult turns the watch's state into a
 * result only once that state is final or time is up, and ReturnDetail words it. The rows are
 * printed in the order the MACs were named, and the exit code comes from them.
 */
#include "cli/device_action_command.h"

#include <algorithm>
#include <cstdio>

#include "app/device_link.h"
#include "cli/change_wait.h"
#include "cli/cli_commands.h"
#include "cli/device_results.h"
#include "cli/device_search.h"
#include "cli/restart_watch.h"
#include "link/transmit_manage.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "requests/device_action.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// How often the wait looks at the engine and the store.
constexpr std::chrono::milliseconds kPollPeriod{100};

// One per named MAC; once decided is set the row holds its final result and the wait loop skips
// the device. StartDeviceRow can set it before anything is sent.
struct device_return
{
    device_result_row row;
    CRestartWatch watch;
    bool decided = false;
};

// Truncates toward zero, so 12.9 seconds reads "12 s".
std::string SecondsText(double seconds)
{
    return std::to_string(static_cast<long>(seconds)) + " s";
}

// The result once it is known; nothing while it may still come.
std::optional<DeviceResult> ReturnResult(RestartState state, bool timeUp)
{
    // Back and NoAnswer are final at once; Unanswered ends as NoAnswer and Answered or Restarted
    // as Unconfirmed, but only once time is up.
    switch (state)
    {
    case RestartState::Back:
        return DeviceResult::Done;
    case RestartState::NoAnswer:
        return DeviceResult::NoAnswer;
    case RestartState::Unanswered:
        return timeUp ? std::optional(DeviceResult::NoAnswer) : std::nullopt;
    case RestartState::Answered:
    case RestartState::Restarted:
        return timeUp ? std::optional(DeviceResult::Unconfirmed) : std::nullopt;
    }
    return std::nullopt;
}

// The when text is added only to the states cut short by the deadline or a stop, for example
// "after 30 s" or "when stopped, after 12 s".
std::string ReturnDetail(const char* action, RestartState state, double seconds, const std::string& when)
{
    const std::string sent = std::string("sent ") + action + "; ";
    switch (state)
    {
    case RestartState::Back:
        return sent + "answered, restarted and found again after " + SecondsText(seconds);
    case RestartState::NoAnswer:
        return sent + "the request went unanswered";
    case RestartState::Unanswered:
        return sent + "the request was still unanswered " + when;
    case RestartState::Answered:
        return sent + "answered, but not found again " + when;
    case RestartState::Restarted:
        return sent + "answered and heard again after its restart, but no configuration report " + when;
    }
    return sent;
}

// Searches as the wait window does, but from the start and until every device has its result, or the
// deadline or a stop: the pending devices are released before the first search, then a discover
// broadcast goes out every 3 s.
void WaitForReturns(cli_context& context, uint16_t msgType, const char* action, std::vector<device_return>& devices,
                    CliClock::time_point sent, CliClock::time_point deadline)
{
    bool stopped = false;
    bool released = false;
    // The first search is one broadcast period after the send, so nothing is released or broadcast
    // before then.
    auto nextSearch = sent + kBroadcastPeriod;
    while (true)
    {
        const auto now = CliClock::now();
        // A stop counts as time up, so on the pass after it every undecided device is given its
        // final result and the loop returns.
        const bool timeUp = stopped || now >= deadline;
        const double seconds = std::chrono::duration<double>(now - sent).count();
        const std::string when = (stopped ? "when stopped, after " : "after ") + SecondsText(seconds);
        // Searches run only while time remains, and nextSearch steps by a fixed period from its
        // previous value rather than from now.
        if (!timeUp && now >= nextSearch)
        {
            // The pending devices are released just once, before the first broadcast.
            if (!released)
                context.link.ReleasePendingManageAp();
            released = true;
            context.link.SendPacketBroadcast();
            nextSearch += kBroadcastPeriod;
        }
        bool allDecided = true;
        for (device_return& device : devices)
        {
            if (device.decided)
                continue;
            const std::string& mac = device.row.mac;
            restart_look look;
            look.seconds = seconds;
            // Each pass reads the outcome of both the action and the configuration query, together
            // with the stored record, so the watch sees the whole picture at once.
            look.outcome = context.engine.GetRequestOutcome(mac, msgType);
            look.configQuery = context.engine.GetRequestOutcome(mac, kMsgConfigQuery);
            ap_info_stu record;
            look.stored = FindStoredDevice(context.store, mac, record);
            if (look.stored)
            {
                look.upTime = record.config.up_time;
                look.status = record.ap_status;
                // The row's address follows the store, so the configuration query below and the
                // printed row use the latest IP.
                device.row.ip = IpBytesToText(record.config.ip);
            }
            const RestartState state = device.watch.Look(look);
            // Heard again while the engine still manages it: only its heartbeats came.
            if (device.watch.TakeConfigQuery())
                context.link.SendPacketMutilcast(device.row.ip, kMsgConfigQuery, nullptr, 0, mac, true);
            const std::optional<DeviceResult> result = ReturnResult(state, timeUp);
            if (!result)
            {
                allDecided = false;
                continue;
            }
            device.decided = true;
            device.row.result = *result;
            device.row.detail = ReturnDetail(action, state, seconds, when);
        }
        if (allDecided)
            return;
        // Sleeps until the next poll, the deadline or the next search, whichever is earliest; a
        // false return means the stop descriptor fired, and the next pass then decides every
        // device.
        if (!WaitUntil(std::min({now + kPollPeriod, deadline, nextSearch}), context.stopFd))
            stopped = true;
    }
}

int RunDeviceAction(cli_context& context, const CliOptions& options, uint16_t msgType, const char* action)
{
    // The search and the wait for the returns each get the time, as set gives them.
    const std::chrono::seconds bound(options.seconds);
    LOG_INFO("fieldmate-cli %s, %zu devices, %d seconds", action, options.macs.size(), options.seconds);
    const SearchEnd search =
        SearchForDevices(context.link, context.store, options.macs, CliClock::now() + bound, context.stopFd);

    std::vector<device_return> devices;
    std::vector<selection_entry> selection;
    for (const std::string& mac : options.macs)
    {
        device_return& device = devices.emplace_back();
        device.row.mac = mac;
        ap_info_stu record;
        // When StartDeviceRow returns false, the row keeps what it set and nothing is sent to that
        // device.
        if (!StartDeviceRow(context.store, device.row, device.decided, record))
            continue;
        // A stop during the search refuses each device that was otherwise ready, before anything
        // goes out.
        if (search == SearchEnd::Stopped)
        {
            device.decided = true;
            device.row.result = DeviceResult::Refused;
            device.row.detail = "stopped before anything was sent";
            continue;
        }
        selection.push_back({device.row.ip, mac, int{record.ap_type}});
    }

    // With nothing selected there is no send and no wait; the rows are printed as they stand.
    if (!selection.empty())
    {
        LOG_INFO("fieldmate-cli %s of %zu devices", action, selection.size());
        // The pages' two passes: the access points of bridged stations first, the others after the pause.
        SendDeviceAction(context.link, msgType, selection,
                         [&store = context.store](const std::string& mac) { return store.HasBridgedStations(mac); });
        // The wait's deadline counts from after the send, so a run can last about twice the given
        // seconds, plus the send itself.
        const auto sent = CliClock::now();
        WaitForReturns(context, msgType, action, devices, sent, sent + bound);
    }

    std::vector<device_result_row> rows;
    for (const device_return& device : devices)
        rows.push_back(device.row);
    const std::string output = FormatDeviceResults(rows, options.format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return DeviceResultsExitCode(rows);
}

} // namespace

int RunReboot(cli_context& context, const CliOptions& options)
{
    return RunDeviceAction(context, options, kMsgReboot, "reboot");
}

int RunRestore(cli_context& context, const CliOptions& options)
{
    return RunDeviceAction(context, options, kMsgRestore, "restore");
}
