/*
 * Shapes what the changing commands report and decides how they end. FormatDeviceResults renders
 * every row in one of three formats and takes the result column from DeviceResultText.
 * DeviceResultsExitCode and ChangeResult work only on the result and outcome values: the first
 * turns a finished list into the exit code, the second settles one device's change from its
 * request outcomes, its report and the time.
 */
#include "cli/device_results.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/text_table.h"
#include "support/text_convert.h"

const char* DeviceResultText(DeviceResult result)
{
    switch (result)
    {
    case DeviceResult::Done:
        return "done";
    case DeviceResult::Unchanged:
        return "unchanged";
    case DeviceResult::NoAnswer:
        return "no answer";
    case DeviceResult::Failed:
        return "failed";
    case DeviceResult::NotFound:
        return "not found";
    case DeviceResult::Refused:
        return "refused";
    case DeviceResult::Unconfirmed:
        return "unconfirmed";
    }
    // Reached only for a value outside the enumerators, which prints as an empty result.
    return "";
}

std::string FormatDeviceResults(const std::vector<device_result_row>& rows, OutputFormat format)
{
    if (format == OutputFormat::Json)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const device_result_row& row : rows)
            list.push_back(
                {{"mac", row.mac}, {"ip", row.ip}, {"result", DeviceResultText(row.result)}, {"detail", row.detail}});
        // The replace handler turns invalid UTF-8 in mac, ip or detail into U+FFFD instead of
        // throwing.
        return list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    std::vector<TextRow> lines;
    for (const device_result_row& row : rows)
        lines.push_back({row.mac, row.ip, DeviceResultText(row.result), row.detail});
    if (format == OutputFormat::Csv)
        return FormatCsv({"mac", "ip", "result", "detail"}, lines);
    return FormatTextTable({"MAC", "IP", "Result", "Detail"}, lines);
}

int DeviceResultsExitCode(const std::vector<device_result_row>& rows)
{
    // With no rows all_of is true, so an empty list exits with kExitOk.
    const bool confirmed =
        std::all_of(rows.begin(), rows.end(),
                    [](const device_result_row& row)
                    { return row.result == DeviceResult::Done || row.result == DeviceResult::Unchanged; });
    return confirmed ? kExitOk : kExitUnconfirmed;
}

std::optional<DeviceResult> ChangeResult(const std::vector<RequestOutcome>& outcomes, bool reported, bool timeUp)
{
    const auto any = [&outcomes](RequestOutcome outcome)
    { return std::find(outcomes.begin(), outcomes.end(), outcome) != outcomes.end(); };
    // A given-up request decides at once: outcomes {Answered, GivenUp} give NoAnswer even when the
    // device has reported.
    if (any(RequestOutcome::GivenUp))
        return DeviceResult::NoAnswer;
    const bool allAnswered = std::all_of(outcomes.begin(), outcomes.end(),
                                         [](RequestOutcome outcome) { return outcome == RequestOutcome::Answered; });
    if (allAnswered && reported)
        return DeviceResult::Done;
    // An empty outcome list counts as all answered. At time up, {Answered, Answered} without a
    // report gives Unconfirmed, while {Answered, Unknown} gives NoAnswer.
    if (!timeUp)
        return std::nullopt;
    return allAnswered ? DeviceResult::Unconfirmed : DeviceResult::NoAnswer;
}
