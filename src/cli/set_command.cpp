/*
 * Carries out set in fixed stages: search, check every device, send, wait, print. Each MAC gets an
 * entry at the same index in both changes and plans; a device whose result is already settled is
 * marked decided and nothing is sent to it. A value the dialog's checks refuse stops the whole
 * command before any device is sent anything. Afterwards WaitForChangeResults judges each device
 * through HoldsNewValues and words its detail with ResultDetail.
 */
#include "cli/set_command.h"

#include <algorithm>
#include <cstdio>

#include "app/device_link.h"
#include "cli/change_wait.h"
#include "cli/cli_commands.h"
#include "cli/device_results.h"
#include "cli/device_search.h"
#include "protocol/message_types.h"
#include "requests/config_save.h"
#include "requests/send_plan.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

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
        // Message types not listed here show as "settings".
        return "settings";
    }
}

std::string SentText(const std::vector<uint16_t>& requests)
{
    std::string text = "sent";
    for (size_t i = 0; i < requests.size(); ++i)
        text += std::string(i == 0 ? " " : ", ") + RequestLabel(requests[i]);
    return text;
}

// The dialog's Save on a copy of the record with the fields typed in: why it refuses (a field that
// cannot take its value, or the first failing check, in English), or the plan (empty when nothing
// differs).
std::optional<std::string> PlanChange(const ap_info_stu& stored, const std::vector<set_assignment>& fields,
                                      const DeviceIpList& deviceIps, std::vector<plan_request>& plan)
{
    // Works on a copy, so the caller's stored record stays as it was.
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
// send nothing.
bool HoldsNewValues(CSqlManagement& store, const std::string& mac, const std::vector<set_assignment>& fields)
{
    ap_info_stu record;
    if (!FindStoredDevice(store, mac, record))
        return false;
    std::vector<plan_request> plan;
    // Called without the device address list; any refusal, or any request still planned, counts as
    // not yet reported.
    return !PlanChange(record, fields, {}, plan) && plan.empty();
}

std::string ResultDetail(const device_change& change, DeviceResult result, const std::vector<RequestOutcome>& outcomes,
                         const std::string& when)
{
    const std::string sent = SentText(change.requests);
    const std::string after = " " + when;
    // Checked in this order: Done, Unconfirmed, the first given-up request, then the first request
    // still unanswered. outcomes[i] belongs to change.requests[i].
    if (result == DeviceResult::Done)
        return sent + "; answered and reported with the new values";
    if (result == DeviceResult::Unconfirmed)
        return sent + "; answered, but no report with the new values" + after;
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i] == RequestOutcome::GivenUp)
            return sent + "; the " + RequestLabel(change.requests[i]) + " request went unanswered";
    for (size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i] != RequestOutcome::Answered)
            return sent + "; the " + RequestLabel(change.requests[i]) + " request was still unanswered" + after;
    return sent;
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
    const DeviceIpList deviceIps = [&context] { return context.store.DeviceIps(); };
    std::vector<device_change> changes;
    std::vector<std::vector<plan_request>> plans;
    bool refused = false;
    for (const std::string& mac : options.macs)
    {
        // Both entries are added before any continue, so changes[i] and plans[i] always describe
        // the same MAC.
        device_change& change = changes.emplace_back();
        std::vector<plan_request>& plan = plans.emplace_back();
        change.row.mac = mac;
        ap_info_stu record;
        if (!StartDeviceRow(context.store, change.row, change.decided, record))
            continue;
        if (std::optional<std::string> reason = SetRefusalFor(options.fields, record))
        {
            change.decided = true;
            change.row.result = DeviceResult::Refused;
            change.row.detail = *reason + "; nothing sent";
            continue;
        }
        // The loop goes on after a refusal, so every device's problem is printed before the
        // command ends.
        if (std::optional<std::string> refusal = PlanChange(record, options.fields, deviceIps, plan))
        {
            std::fprintf(stderr, "fieldmate-cli: %s: %s\n", mac.c_str(), refusal->c_str());
            refused = true;
            continue;
        }
        for (const plan_request& request : plan)
            change.requests.push_back(request.msg_type);
        if (plan.empty())
        {
            change.decided = true;
            change.row.result = DeviceResult::Unchanged;
            change.row.detail = "nothing differs from the device's record; nothing sent";
        }
    }
    // Nothing has been sent to any device, and no result table is printed.
    if (refused)
        return kExitUsage;

    // The checks above still run after a stop, so a bad value still ends with kExitUsage.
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
    for (size_t i = 0; i < changes.size(); ++i)
    {
        const device_change& change = changes[i];
        // Rows already decided (refused, unchanged or settled by StartDeviceRow) get nothing sent.
        if (change.decided)
            continue;
        LOG_INFO("fieldmate-cli set %s at %s: %s", change.row.mac.c_str(), change.row.ip.c_str(),
                 SentText(change.requests).c_str());
        SendPlan(context.link, change.row.ip, change.row.mac, plans[i]);
    }
    // Taken after the last send, so the whole bound is left for the answers.
    const auto sent = CliClock::now();
    WaitForChangeResults(
        context, changes, [&](const std::string& mac) { return HoldsNewValues(context.store, mac, options.fields); },
        ResultDetail, sent, sent + bound);
    return PrintChangeResults(changes, options.format);
}
