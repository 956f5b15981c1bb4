#include "cli/set_command.h"

#include <algorithm>
#include <cstdio>

#include "app/device_link.h"
#include "cli/cli_commands.h"
#include "cli/device_results.h"
#include "cli/device_search.h"
#include "link/transmit_manage.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// How often the wait looks at the engine and the store.
constexpr std::chrono::milliseconds kPollPeriod{100};

struct device_change
{
    device_result_row row;
    std::vector<plan_request> plan;
    bool decided = false;
};

const char* RequestLabel(uint16_t msgType)
{
    switch (msgType)
    {
    case kMsgDeviceName:
        return "name";
    case kMsgWirelessSet:
        return "wireless";
    case kMsgRebootSchedule:
        return "reboot schedule";
    case kMsgVlan:
        return "VLAN";
    case kMsgIpSet:
        return "IP";
    default:
        return "settings";
    }
}

std::string SentText(const std::vector<plan_request>& plan)
{
    std::string text = "sent";
    for (size_t i = 0; i < plan.size(); ++i)
        text += std::string(i == 0 ? " " : ", ") + RequestLabel(plan[i].msg_type);
    return text;
}

std::string AddressOf(const ap_info_stu& record)
{
    return IpBytesToText(std::span<const uint8_t, 4>(record.config.ip, 4));
}

// The dialog's Save on a copy of the record with the fields typed in: why it refuses (a field that
// cannot take its value, or the first failing check, in English), or the plan (empty when nothing
// differs).
std::optional<std::string> PlanChange(const ap_info_stu& stored, const std::vector<set_assignment>& fields,
                                      const DeviceIpList& deviceIps, std::vector<plan_request>& plan)
{
    ap_info_stu record = stored;
    config_dialog_input input = ConfigDialogInputFromRecord(record);
    if (std::optional<std::string> refused = ApplySetAssignments(fields, input))
        return refused;
    config_send_area area;
    if (std::optional<config_save_failure> failure = SaveConfiguration(record, input, deviceIps, area))
        return EnglishValidationMessageText(failure->failure);
    plan = BuildSendPlan(area, uint16_t{record.ap_type});
    return std::nullopt;
}

// The device has reported the new values when the same change made on its stored record now would
// send nothing; record is then what it reported.
bool HoldsNewValues(CSqlManagement& store, const std::string& mac, const std::vector<set_assignment>& fields,
                    ap_info_stu& record)
{
    if (!FindStoredDevice(store, mac, record))
        return false;
    std::vector<plan_request> plan;
    return !PlanChange(record, fields, {}, plan) && plan.empty();
}

std::string ResultDetail(DeviceResult result, const device_change& change, const std::vector<RequestOutcome>& outcomes,
                         const std::string& when)
{
    const std::string sent = SentText(change.plan);
    const std::string after = " " + when;
    if (result == DeviceResult::Done)
        return sent + "; answered and reported with the new values";
    if (result == DeviceResult::Unconfirmed)
        return sent + "; answered, but no report with the new values" + after;
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i] == RequestOutcome::GivenUp)
            return sent + "; the " + RequestLabel(change.plan[i].msg_type) + " request went unanswered";
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i] != RequestOutcome::Answered)
            return sent + "; the " + RequestLabel(change.plan[i].msg_type) + " request was still unanswered" + after;
    return sent;
}

// Waits until every sent change has its result, or the deadline or a stop.
void WaitForResults(cli_context& context, const CliOptions& options, std::vector<device_change>& changes,
                    CliClock::time_point start, CliClock::time_point deadline)
{
    bool stopped = false;
    while (true)
    {
        const auto now = CliClock::now();
        const bool timeUp = stopped || now >= deadline;
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
        const std::string when = (stopped ? "when stopped, after " : "after ") + std::to_string(waited) + " s";
        bool allDecided = true;
        for (device_change& change : changes)
        {
            if (change.decided)
                continue;
            std::vector<RequestOutcome> outcomes;
            for (const plan_request& request : change.plan)
                outcomes.push_back(context.engine.GetRequestOutcome(change.row.mac, request.msg_type));
            ap_info_stu current;
            const bool reported = HoldsNewValues(context.store, change.row.mac, options.fields, current);
            if (FindStoredDevice(context.store, change.row.mac, current))
                change.row.ip = AddressOf(current);
            const std::optional<DeviceResult> result = ChangeResult(outcomes, reported, timeUp);
            if (!result)
            {
                allDecided = false;
                continue;
            }
            change.decided = true;
            change.row.result = *result;
            change.row.detail = ResultDetail(*result, change, outcomes, when);
        }
        if (allDecided)
            return;
        if (!WaitUntil(std::min(now + kPollPeriod, deadline), context.stopFd))
            stopped = true;
    }
}

} // namespace

int RunSet(cli_context& context, const CliOptions& options)
{
    // The search and the wait for the results each get the time: a device that never reports must not
    // leave the others no time to answer.
    const std::chrono::seconds bound(options.seconds);
    LOG_INFO("fieldmate-cli set, %zu devices, %d seconds", options.macs.size(), options.seconds);
    const SearchEnd search =
        SearchForDevices(context.link, context.store, options.macs, CliClock::now() + bound, context.stopFd);

    // Every device is checked before anything is sent to any.
    const DeviceIpList deviceIps = [&context]
    {
        std::vector<std::string> ips;
        context.store.ListDeviceIps(ips);
        return ips;
    };
    std::vector<device_change> changes;
    bool refused = false;
    for (const std::string& mac : options.macs)
    {
        device_change& change = changes.emplace_back();
        change.row.mac = mac;
        ap_info_stu record;
        if (!FindStoredDevice(context.store, mac, record))
        {
            change.decided = true;
            change.row.detail = "did not report its configuration";
            continue;
        }
        change.row.ip = AddressOf(record);
        if (std::optional<std::string> reason = SetRefusalFor(options.fields, record))
        {
            change.decided = true;
            change.row.result = DeviceResult::Refused;
            change.row.detail = *reason + "; nothing sent";
            continue;
        }
        if (std::optional<std::string> refusal = PlanChange(record, options.fields, deviceIps, change.plan))
        {
            std::fprintf(stderr, "fieldmate-cli: %s: %s\n", mac.c_str(), refusal->c_str());
            refused = true;
            continue;
        }
        if (change.plan.empty())
        {
            change.decided = true;
            change.row.result = DeviceResult::Unchanged;
            change.row.detail = "nothing differs from the device's record; nothing sent";
        }
    }
    if (refused)
        return kExitUsage;

    if (search == SearchEnd::Stopped)
    {
        for (device_change& change : changes)
            if (!change.decided)
            {
                change.decided = true;
                change.row.result = DeviceResult::Refused;
                change.row.detail = "stopped before anything was sent";
            }
    }
    for (const device_change& change : changes)
    {
        if (change.decided)
            continue;
        LOG_INFO("fieldmate-cli set %s at %s: %s", change.row.mac.c_str(), change.row.ip.c_str(),
                 SentText(change.plan).c_str());
        SendPlan(context.link, change.row.ip, change.row.mac, change.plan);
    }
    const auto sent = CliClock::now();
    WaitForResults(context, options, changes, sent, sent + bound);

    std::vector<device_result_row> rows;
    for (const device_change& change : changes)
        rows.push_back(change.row);
    const std::string output = FormatDeviceResults(rows, options.format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return DeviceResultsExitCode(rows);
}
