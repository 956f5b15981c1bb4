/*
 * Runs the bridge command for one device. It waits for the device's stored record and refuses when
 * the mode switch is at neither allowed position. It then surveys and picks the access point whose
 * MAC text equals the BSSID. FillBridgeBlocks rebuilds the wizard's two pages from the record and
 * that access point, types the given fields in, runs both pages' checks and fills the
 * config_bridge blocks that are sent. WaitForBridge then polls the engine's request outcome and
 * the stored status every 100 ms until a status, the deadline or the stop signal decides the row.
 * Every exit after the survey empties the survey table, and every outcome except a refused field
 * prints one result row.
 */
#include "cli/bridge_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/device_link.h"
#include "cli/change_wait.h"
#include "cli/cli_commands.h"
#include "cli/device_results.h"
#include "cli/device_search.h"
#include "cli/set_fields.h"
#include "cli/survey_command.h"
#include "link/transmit_manage.h"
#include "protocol/address_text.h"
#include "protocol/device_status.h"
#include "protocol/message_types.h"
#include "requests/bridge_fields.h"
#include "requests/bridge_settings.h"
#include "requests/config_save.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// How often WaitForBridge looks again; each sleep is also cut short at the deadline.
constexpr std::chrono::milliseconds kPollPeriod{100};

// mode_btn_status: off and the station position leave the operating mode to the tool.
constexpr int kModeSwitchOff = 0;
constexpr int kModeSwitchAtStation = 2;

// The IP page's field names: the names IsBridgeField takes besides the security page's, and the
// tail of BridgeFieldNames.
constexpr std::string_view kIpFields[] = {"ip", "ip_mask", "ip_gateway", "ip_dns1", "ip_dns2"};

bool IsIpField(std::string_view name)
{
    return std::find(std::begin(kIpFields), std::end(kIpFields), name) != std::end(kIpFields);
}

// The security page and the IP page with the arguments typed in, in the pages' order; the first
// field that could not take its value.
std::optional<std::string> TypeFields(const std::vector<set_assignment>& fields, const bridge_device& device,
                                      bridge_security_input& security, ip_tab_input& ip)
{
    // Security fields are typed in BridgeSecurityFieldNames' order, whatever their order on the
    // command line; the first refusal ends the typing and comes back as "name: reason".
    for (std::string_view name : BridgeSecurityFieldNames())
        for (const set_assignment& given : fields)
            if (given.field->name == name)
                if (std::optional<std::string> refused = SetBridgeSecurityField(device, security, name, given.value))
                    return std::string(name) + ": " + *refused;
    // The IP page's fields are the IP tab's, typed the same way.
    config_dialog_input dialog;
    // The IP fields' apply functions work on a whole dialog input, so the IP tab is copied into a
    // scratch dialog and copied back out only when every IP field took its value.
    dialog.ip = ip;
    // Unlike the security fields, the IP fields are typed in the order they were given.
    for (const set_assignment& given : fields)
        if (IsIpField(given.field->name))
            if (std::optional<std::string> refused = given.field->apply(dialog, given.value))
                return std::string(given.field->name) + ": " + *refused;
    ip = dialog.ip;
    return std::nullopt;
}

// The detail's prefix, e.g. sent bridge to the BSSID, the SSID in quotes, "on channel 6 with" and
// the text SecurityModeTable holds at the request's secure_mode as index.
std::string SentText(const std::string& bssid, const config_bridge& request)
{
    const int mode = request.secure_mode;
    return "sent bridge to " + bssid + " \"" + request.ssid.Str() + "\" on channel " + std::to_string(request.channel) +
           " with " + std::string(SecurityModeTable().at(static_cast<size_t>(mode)).text);
}

// Takes the row by value and returns the copy with its result and detail set, so a row can be
// decided inline as Print's argument.
device_result_row Decided(device_result_row row, DeviceResult result, const std::string& detail)
{
    row.result = result;
    row.detail = detail;
    return row;
}

// Prints the single row in the chosen format, flushes at once, and returns the exit code that one
// row gives.
int Print(const device_result_row& row, OutputFormat format)
{
    const std::string output = FormatDeviceResults({row}, format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return DeviceResultsExitCode({row});
}

// Waits for the answer and the status it leaves: "Bridge success" is done, "Bridge fail" failed.
device_result_row WaitForBridge(cli_context& context, device_result_row row, const std::string& sent,
                                CliClock::time_point start, CliClock::time_point deadline)
{
    // answeredBefore: the previous look saw the request answered. stopped: the stop signal came,
    // after which one more look is made and the row is then decided.
    bool answeredBefore = false;
    bool stopped = false;
    while (true)
    {
        const auto now = CliClock::now();
        const RequestOutcome outcome = context.engine.GetRequestOutcome(row.mac, kMsgBridgeSet);
        ap_info_stu record;
        if (FindStoredDevice(context.store, row.mac, record))
            row.ip = StoredAddressOf(record);
        // A request the engine gave up on decides the row at once, before any status is read.
        if (outcome == RequestOutcome::GivenUp)
            return Decided(row, DeviceResult::NoAnswer, sent + "; the bridge request went unanswered");
        // The engine notes the answer just before it stores the status it gives: the status counts
        // from the look after the one that saw the answer.
        if (answeredBefore)
        {
            const int status = context.store.GetDeviceStatus(row.mac);
            if (status == kStatusBridgeSuccess)
                return Decided(row, DeviceResult::Done, sent + "; answered: Bridge success");
            if (status == kStatusBridgeFail)
                return Decided(row, DeviceResult::Failed, sent + "; answered: Bridge fail");
        }
        // Trace: look 1 sees Answered but reads no status, and sets this; look 2, about 100 ms
        // later, reads the stored status. Any status other than success or fail keeps the loop
        // going.
        answeredBefore = outcome == RequestOutcome::Answered;
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
        const std::string when = (stopped ? " when stopped, after " : " after ") + std::to_string(waited) + " s";
        // At the deadline or after a stop, the row is decided on the answer alone: answered on
        // this last look gives unconfirmed, otherwise no answer. The seconds waited go into the
        // detail.
        if (stopped || now >= deadline)
            return answeredBefore
                       ? Decided(row, DeviceResult::Unconfirmed, sent + "; answered, but no bridge status" + when)
                       : Decided(row, DeviceResult::NoAnswer,
                                 sent + "; the bridge request was still unanswered" + when);
        // A false return is taken as the stop signal: instead of sleeping again, the loop makes
        // its final look.
        if (!WaitUntil(std::min(now + kPollPeriod, deadline), context.stopFd))
            stopped = true;
    }
}

} // namespace

// The security page is opened from the access point before any field is typed, so a given field
// overrides the preselection. Neither page is checked until all typing is done. The security page
// is checked before the IP page, so only the first failing page's message is returned.
std::optional<std::string> FillBridgeBlocks(const ap_info_stu& record, const config_otherwl_basic& ap,
                                            const std::vector<set_assignment>& fields, const DeviceIpList& deviceIps,
                                            config_bridge& blocks)
{
    // The wizard's pages as the installer leaves them: preselected from the access point, the
    // address the device's own, and the fields given.
    const bridge_device device = BridgeDeviceOf(record);
    bridge_security_input security = InitialBridgeSecurityInput();
    OpenBridgeSecurity(device, ap, security);
    ip_tab_input ip = IpTabInputFromRecord(record);
    if (std::optional<std::string> refusal = TypeFields(fields, device, security, ip))
        return refusal;
    // A ValidationResult that tests true is a failure; its message comes back in English whatever
    // the locale.
    if (const ValidationResult failure = CollectBridgeSecurity(uint16_t{record.ap_type}, ap, security, blocks))
        return EnglishValidationMessageText(*failure);
    if (const ValidationResult failure = CollectBridgeIp(record, ip, deviceIps, blocks))
        return EnglishValidationMessageText(*failure);
    return std::nullopt;
}

// The names bridge takes as FIELD=VALUE. ReadTargets refuses any other name before it looks the
// name up among the set fields.
bool IsBridgeField(std::string_view name)
{
    return IsBridgeSecurityField(name) || IsIpField(name);
}

// Joins the security names, then the IP names, with ", ", for the unknown-field message.
std::string BridgeFieldNames()
{
    std::string names;
    for (std::string_view name : BridgeSecurityFieldNames())
        names += (names.empty() ? "" : ", ") + std::string(name);
    for (std::string_view name : kIpFields)
        names += ", " + std::string(name);
    return names;
}

int RunBridge(cli_context& context, const CliOptions& options)
{
    // ReadTargets has already refused anything but exactly one MAC for bridge, so front() is that
    // device.
    const std::string& mac = options.macs.front();
    const std::string& bssid = options.bssid;
    LOG_INFO("fieldmate-cli bridge %s to %s, %d seconds", mac.c_str(), bssid.c_str(), options.seconds);
    // One deadline bounds the search, the survey and the wait together.
    const auto deadline = CliClock::now() + std::chrono::seconds(options.seconds);
    device_result_row row;
    row.mac = mac;

    ap_info_stu record;
    // The search's end only chooses the wording when the record is missing: stopped gives refused
    // (nothing sent), anything else gives not found.
    const SearchEnd search = SearchForDevices(context.link, context.store, options.macs, deadline, context.stopFd);
    if (!FindStoredDevice(context.store, mac, record))
        return Print(Decided(row, search == SearchEnd::Stopped ? DeviceResult::Refused : DeviceResult::NotFound,
                             search == SearchEnd::Stopped ? "stopped before anything was sent"
                                                          : "did not report its configuration"),
                     options.format);
    row.ip = StoredAddressOf(record);
    // Only the off and station positions go on. Any other value refuses with the window's message,
    // and nothing is sent.
    const int modeSwitch = record.config.mode_btn_status;
    if (modeSwitch != kModeSwitchOff && modeSwitch != kModeSwitchAtStation)
        return Print(Decided(row, DeviceResult::Refused,
                             "The Mode Switch is at AP position, please switch it to Off position to modify to other "
                             "operating mode.; nothing sent"),
                     options.format);

    const site_survey_result survey = RunSiteSurvey(context, row.ip, mac, deadline);
    // The first access point whose MAC, rendered as text, equals the normalized BSSID from --to
    // wins.
    const auto found = std::find_if(survey.accessPoints.begin(), survey.accessPoints.end(),
                                    [&](const config_otherwl_basic& entry)
                                    { return MacBytesToText(std::span<const uint8_t, 6>(entry.mac, 6)) == bssid; });
    // A stopped survey refuses without a list. Otherwise the refusal lists what the survey
    // returned and notes an incomplete survey.
    if (survey.stopped || found == survey.accessPoints.end())
    {
        context.store.ClearSurveyTable();
        if (survey.stopped)
            return Print(Decided(row, DeviceResult::Refused, "stopped during the survey; no bridge sent"),
                         options.format);
        return Print(Decided(row, DeviceResult::Refused,
                             bssid + " is not among the access points the device sees" +
                                 (survey.complete ? "" : " (its survey did not complete)") + ": " +
                                 SurveyListText(survey.accessPoints) + "; no bridge sent"),
                     options.format);
    }
    const config_otherwl_basic ap = *found;

    // Passed as a callable that reads the store's device addresses when it is called.
    const DeviceIpList deviceIps = [&context] { return context.store.DeviceIps(); };
    config_bridge blocks{};
    // A refused field or check counts as an argument error: the message goes to stderr and
    // kExitUsage is returned, with no row printed and nothing sent.
    if (const std::optional<std::string> refusal = FillBridgeBlocks(record, ap, options.fields, deviceIps, blocks))
    {
        context.store.ClearSurveyTable();
        std::fprintf(stderr, "fieldmate-cli: %s: %s\n", mac.c_str(), refusal->c_str());
        return kExitUsage;
    }

    const std::string sent = SentText(bssid, BridgeRequest(blocks));
    LOG_INFO("fieldmate-cli bridge %s at %s: %s", mac.c_str(), row.ip.c_str(), sent.c_str());
    // left tells whether the request could be sent at all. The survey table is emptied either way
    // before left is looked at.
    const bool left = SendBridgeRequest(context.link, row.ip, mac, blocks);
    context.store.ClearSurveyTable();
    if (!left)
        return Print(Decided(row, DeviceResult::NoAnswer, "the bridge request could not be sent to " + row.ip),
                     options.format);
    // The seconds reported in the detail count from the send, not from the command's start.
    const auto start = CliClock::now();
    return Print(WaitForBridge(context, row, sent, start, deadline), options.format);
}
