/*
 * Holds the shared tail of the changing commands. After their requests are sent,
 * WaitForChangeResults looks every 100 ms at each undecided device's request outcomes, its stored
 * record and the caller's HoldsChange test, and lets ChangeResult decide the row. The caller's
 * ChangeDetail then writes the detail. PrintChangeResults prints the rows in the vector's order
 * and returns their exit code.
 */
#include "cli/change_wait.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_commands.h"
#include "link/transmit_manage.h"
#include "protocol/address_text.h"

namespace
{

// How often the wait looks at the engine and the store.
constexpr std::chrono::milliseconds kPollPeriod{100};

} // namespace

std::string StoredAddressOf(const ap_info_stu& record)
{
    return IpBytesToText(std::span<const uint8_t, 4>(record.config.ip, 4));
}

// On a missing record the row is marked decided with that detail, so the wait skips it; its result
// stays as the caller set it.
bool StartDeviceRow(CSqlManagement& store, device_result_row& row, bool& decided, ap_info_stu& record)
{
    if (!FindStoredDevice(store, row.mac, record))
    {
        decided = true;
        row.detail = "did not report its configuration";
        return false;
    }
    row.ip = StoredAddressOf(record);
    return true;
}

void WaitForChangeResults(cli_context& context, std::vector<device_change>& changes, const HoldsChange& holds,
                          const ChangeDetail& detail, CliClock::time_point start, CliClock::time_point deadline)
{
    bool stopped = false;
    while (true)
    {
        const auto now = CliClock::now();
        // Computed before the devices are looked at, so once the deadline has passed or a stop
        // came, each undecided row is asked for its result with timeUp set.
        const bool timeUp = stopped || now >= deadline;
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
        // Unlike WaitForBridge's text, this one has no leading space; ChangeDetail places it.
        const std::string when = (stopped ? "when stopped, after " : "after ") + std::to_string(waited) + " s";
        bool allDecided = true;
        for (device_change& change : changes)
        {
            if (change.decided)
                continue;
            std::vector<RequestOutcome> outcomes;
            for (uint16_t msgType : change.requests)
                outcomes.push_back(context.engine.GetRequestOutcome(change.row.mac, msgType));
            const bool reported = holds(change.row.mac);
            ap_info_stu current;
            // The address is refreshed on each look, so a device found at a new address shows that
            // address in its row.
            if (FindStoredDevice(context.store, change.row.mac, current))
                change.row.ip = StoredAddressOf(current);
            const std::optional<DeviceResult> result = ChangeResult(outcomes, reported, timeUp);
            if (!result)
            {
                allDecided = false;
                continue;
            }
            change.decided = true;
            change.row.result = *result;
            change.row.detail = detail(change, *result, outcomes, when);
        }
        if (allDecided)
            return;
        if (!WaitUntil(std::min(now + kPollPeriod, deadline), context.stopFd))
            stopped = true;
    }
}

int PrintChangeResults(const std::vector<device_change>& changes, OutputFormat format)
{
    std::vector<device_result_row> rows;
    for (const device_change& change : changes)
        rows.push_back(change.row);
    const std::string output = FormatDeviceResults(rows, format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return DeviceResultsExitCode(rows);
}
