/*
 * Runs the read-only commands on the shared context. discover searches for the given seconds, then
 * prints the stored devices followed by the pending ones. monitor prints one line of stored
 * devices each second and may search at the start. adapters lists the engine's local adapters.
 * Ticks are counted as whole seconds from the start, so a late wake-up does not shift later ticks,
 * and a stop ends the loops early.
 */
#include "cli/cli_commands.h"

#include <chrono>
#include <cstdio>

#include "app/device_link.h"
#include "cli/device_output.h"
#include "cli/device_search.h"
#include "link/transmit_manage.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// The status page's search lasts 30 s.
constexpr int kSearchSeconds = 30;
constexpr int kAllRows = 1000000;

void Print(const std::string& output)
{
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int RunDiscover(cli_context& context, const CliOptions& options)
{
    LOG_INFO("fieldmate-cli discover, %d seconds", options.seconds);
    const auto start = CliClock::now();
    StartSearch(context.link);
    const int broadcastEvery = static_cast<int>(kBroadcastPeriod.count());
    for (int second = 1; second <= options.seconds; ++second)
    {
        // A stop breaks out of the loop, but what was found is still printed.
        if (!WaitUntil(start + std::chrono::seconds(second), context.stopFd))
            break;
        // No broadcast on the last second, because the results are printed right after it.
        if (second % broadcastEvery == 0 && second < options.seconds)
            context.link.SendPacketBroadcast();
    }
    std::vector<CliDeviceRow> rows;
    for (const ap_info_stu& device : StoredDevices(context.store))
        rows.push_back({device, false});
    std::vector<ap_info_stu> pending;
    context.link.GetPendingApList(pending, kAllRows, std::nullopt);
    for (const ap_info_stu& device : pending)
        rows.push_back({device, true});
    Print(FormatDevices(rows, options.format));
    return kExitOk;
}

int RunMonitor(cli_context& context, const CliOptions& options)
{
    LOG_INFO("fieldmate-cli monitor, %d seconds", options.seconds);
    const auto start = CliClock::now();
    if (options.search)
        StartSearch(context.link);
    const int broadcastEvery = static_cast<int>(kBroadcastPeriod.count());
    // seconds 0 runs until stopped. Broadcasts end before kSearchSeconds, however long the run
    // lasts.
    for (int second = 1; options.seconds == 0 || second <= options.seconds; ++second)
    {
        if (!WaitUntil(start + std::chrono::seconds(second), context.stopFd))
            break;
        if (options.search && second % broadcastEvery == 0 && second < kSearchSeconds)
            context.link.SendPacketBroadcast();
        const double elapsed = std::chrono::duration<double>(CliClock::now() - start).count();
        Print(MonitorLine(elapsed, StoredDevices(context.store)));
    }
    return kExitOk;
}

int RunAdapters(cli_context& context, const CliOptions& options)
{
    std::vector<local_adapter_info> adapters;
    context.engine.GetLocalAdapterList(adapters);
    Print(FormatAdapters(adapters, options.format));
    return kExitOk;
}
