/*
 * Runs `show`: searches for the named devices until the deadline, then prints the first MAC's
 * stored row in the chosen format.
 */
#include "cli/show_command.h"

#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/device_output.h"
#include "cli/device_search.h"
#include "store/sql_management.h"
#include "support/log.h"

int RunShow(cli_context& context, const CliOptions& options)
{
    const std::string& mac = options.macs.front();
    LOG_INFO("fieldmate-cli show %s, %d seconds", mac.c_str(), options.seconds);
    const auto deadline = CliClock::now() + std::chrono::seconds(options.seconds);
    SearchForDevices(context.link, context.store, options.macs, deadline, context.stopFd);
    named_column_values row;
    // The search's own result is not checked, so only the store decides: a missing or empty row
    // for the MAC gives the unconfirmed exit.
    if (!context.store.GetDeviceRow(mac, row) || row.empty())
    {
        std::fprintf(stderr, "fieldmate-cli: %s did not report its configuration\n", mac.c_str());
        return kExitUnconfirmed;
    }
    const std::string output = FormatDeviceRecord(row, options.format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return kExitOk;
}
