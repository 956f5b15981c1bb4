/*
 * Runs `survey`: finds the device, takes its address from its stored record, sends it the
 * site-survey request and polls the link's survey-complete flag every 100 ms until the flag is
 * set, the survey window or the deadline passes, or a stop arrives. The access points are then
 * read from the store's survey table, in signal order, and printed as a table, CSV or JSON. The
 * survey table is emptied before the request and again after the survey, so no list outlives the
 * command.
 */
#include "cli/survey_command.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/device_link.h"
#include "cli/cli_commands.h"
#include "cli/text_table.h"
#include "link/transmit_manage.h"
#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "requests/site_survey.h"
#include "store/sql_management.h"
#include "support/log.h"
#include "support/text_convert.h"

namespace
{

constexpr std::chrono::milliseconds kPollPeriod{100};
// Passed to QuerySurveyList as its sort key, which orders the list by signal.
constexpr int kSortBySignal = 4;

// The entry's six raw MAC bytes, viewed as a fixed-size span, become the text form that every
// output uses.
std::string MacOf(const config_otherwl_basic& entry)
{
    return MacBytesToText(std::span<const uint8_t, 6>(entry.mac, 6));
}

} // namespace

site_survey_result RunSiteSurvey(cli_context& context, const std::string& ip, const std::string& mac,
                                 CliClock::time_point deadline)
{
    site_survey_result result;
    // Emptying the table first keeps access points from an earlier survey out of this result.
    context.store.ClearSurveyTable();
    LOG_INFO("fieldmate-cli survey %s at %s: KAVRO_APSearchApRequest", mac.c_str(), ip.c_str());
    context.link.SendPacketMutilcast(ip, kMsgSearchAp, nullptr, 0, mac, true);
    // The survey window is kSurveyTicks ticks of kSurveyTickMilliseconds each, cut short by the
    // command's deadline when that comes sooner.
    const auto end =
        std::min(deadline, CliClock::now() + std::chrono::milliseconds(kSurveyTicks * kSurveyTickMilliseconds));
    // The flag is read before the clock on every pass, so result.complete holds the last reading
    // even when time runs out; a failed wait means a stop, which sets stopped and ends the loop.
    while (!(result.complete = context.link.SurveyComplete()) && CliClock::now() < end)
        if (!WaitUntil(std::min(CliClock::now() + kPollPeriod, end), context.stopFd))
        {
            result.stopped = true;
            break;
        }
    // Whatever arrived is read back even after a timeout or a stop, so a partial list is still
    // returned.
    context.store.QuerySurveyList(kSortBySignal, false, result.accessPoints);
    return result;
}

std::string FormatSurvey(const std::vector<config_otherwl_basic>& accessPoints, OutputFormat format)
{
    if (format == OutputFormat::Json)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const config_otherwl_basic& entry : accessPoints)
            list.push_back({{"mac", MacOf(entry)},
                            {"ssid", LocalToUtf8(entry.ssid.View())},
                            {"signal", int{entry.signal}},
                            {"channel", int{entry.channel}},
                            {"secure_mode", int{entry.secure_mode}},
                            {"secure_mode_str", std::string(SurveySecurityText(entry.secure_mode))},
                            {"exchannel", int{entry.exchannel}},
                            {"bandwidth", int{entry.bandwidth}}});
        // The replace error handler keeps invalid UTF-8 in a converted SSID from throwing during
        // the dump, and ordered_json keeps the keys in the order listed.
        return list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    std::vector<TextRow> rows;
    // Table and CSV rows use the SSID as stored, without the UTF-8 conversion that the JSON branch
    // applies.
    for (const config_otherwl_basic& entry : accessPoints)
        rows.push_back({MacOf(entry), entry.ssid.Str(), std::to_string(entry.signal), std::to_string(entry.channel),
                        std::to_string(entry.secure_mode), std::string(SurveySecurityText(entry.secure_mode)),
                        std::to_string(entry.exchannel), std::to_string(entry.bandwidth)});
    if (format == OutputFormat::Csv)
        return FormatCsv(
            {"mac", "ssid", "signal", "channel", "secure_mode", "secure_mode_str", "exchannel", "bandwidth"}, rows);
    return FormatTextTable(
        {"MAC", "SSID", "Signal", "Channel", "Security", "Security text", "Ext. channel", "Bandwidth"}, rows);
}

std::string SurveyListText(const std::vector<config_otherwl_basic>& accessPoints)
{
    std::string text;
    // A separator goes in only after the first entry, so two entries give `m1 "a", m2 "b"`.
    for (const config_otherwl_basic& entry : accessPoints)
        text += (text.empty() ? "" : ", ") + MacOf(entry) + " \"" + entry.ssid.Str() + "\"";
    // An empty list reads as "none" rather than as an empty string.
    return text.empty() ? "none" : text;
}

int RunSurvey(cli_context& context, const CliOptions& options)
{
    const std::string& mac = options.macs.front();
    LOG_INFO("fieldmate-cli survey %s, %d seconds", mac.c_str(), options.seconds);
    const auto deadline = CliClock::now() + std::chrono::seconds(options.seconds);
    ap_info_stu record;
    // A stopped search or a device absent from the store ends the command before any survey
    // request is sent.
    if (SearchForDevices(context.link, context.store, options.macs, deadline, context.stopFd) == SearchEnd::Stopped ||
        !FindStoredDevice(context.store, mac, record))
    {
        std::fprintf(stderr, "fieldmate-cli: %s did not report its configuration\n", mac.c_str());
        return kExitUnconfirmed;
    }
    // The request goes to the IPv4 address held in the device's stored record.
    const std::string ip = IpBytesToText(std::span<const uint8_t, 4>(record.config.ip, 4));
    // The survey shares the search's deadline, so time spent searching counts against it.
    const site_survey_result survey = RunSiteSurvey(context, ip, mac, deadline);
    // The table is the wizard's; it closes with it empty.
    context.store.ClearSurveyTable();
    const std::string output = FormatSurvey(survey.accessPoints, options.format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    // The list is printed either way, but only a completed survey exits OK; otherwise stderr gets
    // the count and whether a stop cut the survey short.
    if (survey.complete)
        return kExitOk;
    std::fprintf(stderr, "fieldmate-cli: %s: the survey did not complete%s; %zu access points arrived\n", mac.c_str(),
                 survey.stopped ? " (stopped)" : "", survey.accessPoints.size());
    return kExitUnconfirmed;
}
