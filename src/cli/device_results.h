// What the changing commands print: one row per named device with the address it has at the end,
// its result and a short English detail; and how a change's result follows from what came back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "link/retransmission_list.h"

enum class DeviceResult
{
    Done,
    Unchanged,
    NoAnswer,
    Failed,
    NotFound,
    Refused,
    Unconfirmed,
};

// "done", "unchanged", "no answer", "failed", "not found", "refused", "unconfirmed".
const char* DeviceResultText(DeviceResult result);

struct device_result_row
{
    std::string mac;
    std::string ip; // the device's address at the end; empty when it never reported
    DeviceResult result = DeviceResult::NotFound;
    std::string detail;
};

// The rows as a table, a JSON array of {mac, ip, result, detail}, or CSV with those keys as header.
std::string FormatDeviceResults(const std::vector<device_result_row>& rows, OutputFormat format);

// 0 when every device is done or unchanged, else kExitUnconfirmed.
int DeviceResultsExitCode(const std::vector<device_result_row>& rows);

// The result of a sent change from the outcome of each of its requests and whether the device has
// reported the new values; nothing while it may still come. timeUp: nothing more will be waited for.
std::optional<DeviceResult> ChangeResult(const std::vector<RequestOutcome>& outcomes, bool reported, bool timeUp);
