// The wait of the changing commands after they have sent: each device's result follows from the
// engine's outcome of every request sent to it and from whether its stored record now holds the
// change, until every device has its result, the time is up or a stop signal comes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/device_results.h"
#include "cli/device_search.h"

struct cli_context;

// One device's row while the command waits for it, with the message types of the requests sent to
// it, in the order sent. A row decided before the wait (not found, refused, unchanged) is skipped.
struct device_change
{
    device_result_row row;
    std::vector<uint16_t> requests;
    bool decided = false;
};

// Whether the device's stored record holds the change.
using HoldsChange = std::function<bool(const std::string& mac)>;
// The detail of a row just decided: the outcome of each request, and when ("after 12 s", "when
// stopped, after 3 s").
using ChangeDetail = std::function<std::string(const device_change& change, DeviceResult result,
                                               const std::vector<RequestOutcome>& outcomes, const std::string& when)>;

// Waits until every undecided change has its result, or the deadline or a stop, and fills each
// row's result, detail and address at the end.
void WaitForChangeResults(cli_context& context, std::vector<device_change>& changes, const HoldsChange& holds,
                          const ChangeDetail& detail, CliClock::time_point start, CliClock::time_point deadline);

// The rows printed in the format, and the exit code they give.
int PrintChangeResults(const std::vector<device_change>& changes, OutputFormat format);

// The device's address as its stored record holds it.
std::string StoredAddressOf(const ap_info_stu& record);

// The stored record of the row's device (row.mac): true, with the row's address filled in; false
// when the device never reported its configuration, the row then decided with that detail.
bool StartDeviceRow(CSqlManagement& store, device_result_row& row, bool& decided, ap_info_stu& record);
