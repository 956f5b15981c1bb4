/*
 * Runs `upgrade`: checks the file, searches for the named devices, refuses those not of one model
 * (the --model value or the first device found), starts the program's file server, and lets
 * CUpgradeRun send upgrade orders in batches. Each device moves from ordered, through an optional
 * upgrade start, to a stored success report and being found again after its restart. The main loop
 * polls every 100 ms and gives each device one final result. Every path ends by printing one row
 * per named MAC and returning an exit code derived from those rows, and CServerStopper stops the
 * server once it has been obtained.
 */
#include "cli/upgrade_command.h"

#include <algorithm>
#include <cstdio>
#include <stop_token>

#include "app/device_link.h"
#include "app/upgrade_server_control.h"
#include "cli/change_wait.h"
#include "cli/cli_commands.h"
#include "cli/device_results.h"
#include "cli/device_search.h"
#include "cli/restart_watch.h"
#include "link/transmit_manage.h"
#include "protocol/device_status.h"
#include "protocol/message_types.h"
#include "requests/upgrade_batches.h"
#include "requests/upgrade_file.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

// How often the wait looks at the engine and the store, and how often the batch watch counts.
constexpr std::chrono::milliseconds kPollPeriod{100};
constexpr std::chrono::seconds kWatchPeriod{1};

// One device's progress through a run; once decided is set, Look leaves the row as it is.
struct device_upgrade
{
    device_result_row row;
    bool decided = false;
    bool ordered = false;
    CliClock::time_point orderedAt;
    bool startSent = false;
    bool succeeded = false;
    int lastStatus = kStatusOnline;
    std::string version; // as last stored
    // Tracks the restart that follows a success report and is fed once per look.
    CRestartWatch watch;
};

// However the command ends, the server it started goes with it.
class CServerStopper
{
public:
    explicit CServerStopper(IUpgradeServer& server) : m_server(server) {}
    // Because Stop runs in the destructor, the server lives only as long as the scope that holds
    // the stopper.
    ~CServerStopper() { m_server.Stop(); }
    CServerStopper(const CServerStopper&) = delete;
    CServerStopper& operator=(const CServerStopper&) = delete;

private:
    IUpgradeServer& m_server;
};

std::string SecondsText(double seconds)
{
    // Truncates toward zero, so 12.9 seconds prints as "12 s".
    return std::to_string(static_cast<long>(seconds)) + " s";
}

// A printf format of the program's own (a language key) with one text filled in.
std::string FilledText(const char* format, const std::string& text)
{
    // The first call, with a null buffer, measures the filled length; the string gets one extra
    // byte for the terminator that snprintf writes, and resize then drops it. A negative length
    // leaves an empty string.
    const int length = std::snprintf(nullptr, 0, format, text.c_str());
    std::string filled(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(filled.data(), filled.size(), format, text.c_str());
    filled.resize(filled.size() - 1);
    return filled;
}

std::string ModelText(int model)
{
    // A model code 5, for example, reads as its label followed by " (5)".
    return ModelLabel(model) + " (" + std::to_string(model) + ")";
}

void Decide(device_upgrade& device, DeviceResult result, const std::string& detail)
{
    device.decided = true;
    device.row.result = result;
    device.row.detail = detail;
}

void RefuseUndecided(std::vector<device_upgrade>& devices, const std::string& detail)
{
    // Only rows still open are refused, so results already set by StartDeviceRow or by a model
    // mismatch stay.
    for (device_upgrade& device : devices)
        if (!device.decided)
            Decide(device, DeviceResult::Refused, detail);
}

device_upgrade* DeviceOf(std::vector<device_upgrade>& devices, const std::string& mac)
{
    // Callers dereference the result directly, so they pass only MACs taken from the named list.
    for (device_upgrade& device : devices)
        if (device.row.mac == mac)
            return &device;
    return nullptr;
}

// What was last seen of a device that never reported success, for its row.
std::string UnfinishedDetail(const device_upgrade& device, const std::string& when)
{
    // The last status Look saw chooses the wording; Offline is also what Look records when the
    // device has left the store.
    switch (device.lastStatus)
    {
    case kStatusUpgradeWait:
        return "fetched the file (Upgrade wait), but no upgrade report followed " + when;
    case kStatusUpgrading:
        return "flashing (Upgrading), but no success report " + when;
    case kStatusOffline:
        return "ordered to upgrade; gone from the list and no report " + when;
    default:
        return "ordered to upgrade; no upgrade report " + when;
    }
}

class CUpgradeRun
{
public:
    // Holds references, so the devices and the file must outlive the run; Run fills each device's
    // row in place.
    CUpgradeRun(cli_context& context, std::vector<device_upgrade>& devices, const upgrade_file& file)
        : m_context(context), m_devices(devices), m_file(file)
    {
    }

    // Sends the batches and waits until every device has its result, the deadline or a stop.
    void Run(const std::vector<selection_entry>& list, CliClock::time_point deadline)
    {
        // Built once from the file's name and size and reused for every batch.
        const upgrade_record record = UpgradeRequestRecord(m_file.name, m_file.size);
        CUpgradeBatches batches(list);
        CSqlManagement& store = m_context.store;
        // Lets the batch watch read each device's stored status without knowing the store.
        const auto statusOf = [&store](const std::string& mac) { return store.GetDeviceStatus(mac); };
        bool batchRunning = false;
        bool stopped = false;
        auto nextWatch = CliClock::now();
        while (true)
        {
            const auto now = CliClock::now();
            // A stop is treated like the deadline: no new batch, watch tick or search starts, and
            // Look then decides every open device.
            const bool timeUp = stopped || now >= deadline;
            // Only one batch is in flight at a time; the next is sent after the watch releases the
            // current one.
            if (!timeUp && !batchRunning && batches.HasPending())
            {
                const std::vector<selection_entry>& batch = batches.NextBatch();
                LOG_INFO("fieldmate-cli upgrade: a batch of %zu devices", batch.size());
                // The callback clears each ordered device's stored upgrade failure and report, so
                // a leftover from an earlier attempt is not taken as this order's answer.
                SendUpgradeOrders(m_context.link, batch, record,
                                  [&store](const std::string& mac)
                                  {
                                      store.ClearUpgradeFailure(mac);
                                      store.ClearUpgradeReport(mac);
                                  });
                for (const selection_entry& entry : batch)
                {
                    device_upgrade& device = *DeviceOf(m_devices, entry.mac);
                    device.ordered = true;
                    device.orderedAt = CliClock::now();
                }
                batchRunning = true;
                // The first watch tick comes one period after the batch is sent.
                nextWatch = now + kWatchPeriod;
            }
            else if (!timeUp && batchRunning && now >= nextWatch)
            {
                // Advancing from the previous tick rather than from now keeps ticks on a
                // one-second grid even when a poll runs late.
                nextWatch += kWatchPeriod;
                // When WatchTick returns true the batch is finished: SendUpgradeStarts gets a test
                // of whether the store shows a device waiting, and each MAC it returns is marked
                // startSent.
                if (batches.WatchTick(statusOf))
                {
                    batchRunning = false;
                    for (const std::string& mac : SendUpgradeStarts(m_context.link, batches.Batch(),
                                                                    [&store](const std::string& waiting)
                                                                    { return store.IsUpgradeWaiting(waiting); }))
                        DeviceOf(m_devices, mac)->startSent = true;
                }
            }
            // Searching starts only after some device has reported success; m_nextSearch starts at
            // the clock's epoch, so the first search runs on the pass after that report.
            if (!timeUp && m_searching && now >= m_nextSearch)
                Search();

            // Every device is looked at on every pass, so rows and restart watches keep updating
            // while others are still open.
            bool allDecided = true;
            for (device_upgrade& device : m_devices)
                if (!Look(device, now, timeUp, stopped))
                    allDecided = false;
            // When time is up, Look has decided every device on this same pass, so no row is left
            // open on return.
            if (allDecided || timeUp)
                return;
            // The next wake is one poll period away, capped by the deadline and, while a batch is
            // being watched, by the next watch tick.
            auto wake = std::min({now + kPollPeriod, deadline});
            if (batchRunning)
                wake = std::min(wake, nextWatch);
            // A failed wait is a stop; the loop runs once more so that Look can record it in each
            // open row.
            if (!WaitUntil(wake, m_context.stopFd))
                stopped = true;
        }
    }

private:
    // Devices that restart after their upgrade are found again by the status page's searches: the
    // pending devices released once, then a discover broadcast every 3 s.
    void Search()
    {
        if (!m_released)
            m_context.link.ReleasePendingManageAp();
        m_released = true;
        m_context.link.SendPacketBroadcast();
        m_nextSearch = CliClock::now() + kBroadcastPeriod;
    }

    // One look at a device; true when its result is known.
    bool Look(device_upgrade& device, CliClock::time_point now, bool timeUp, bool stopped)
    {
        if (device.decided)
            return true;
        // A device whose batch never went out is decided only when time is up: refused on a stop,
        // no answer at the deadline.
        if (!device.ordered)
        {
            if (timeUp)
                Decide(device, stopped ? DeviceResult::Refused : DeviceResult::NoAnswer,
                       stopped ? "stopped before its batch was sent" : "its batch was not sent within the time");
            return device.decided;
        }
        const std::string& mac = device.row.mac;
        // Time counts from when its batch was sent; 42.7 s gives "after 42 s".
        const double seconds = std::chrono::duration<double>(now - device.orderedAt).count();
        const std::string when = (stopped ? "when stopped, after " : "after ") + SecondsText(seconds);
        ap_info_stu record;
        // A device missing from the store is recorded as Offline and keeps the last address and
        // version that were seen.
        const bool stored = FindStoredDevice(m_context.store, mac, record);
        if (stored)
        {
            device.row.ip = StoredAddressOf(record);
            device.lastStatus = record.ap_status;
            device.version = record.config.version.Str();
        }
        else
            device.lastStatus = kStatusOffline;

        // Until success is seen, the checks run in order (stored Upgrade fail, stored Upgrade
        // success, order given up, start given up), and only the first that holds applies.
        if (!device.succeeded)
        {
            if (stored && record.ap_status == kStatusUpgradeFail)
            {
                Decide(device, DeviceResult::Failed,
                       "ordered to fetch " + m_file.name + "; reported Upgrade fail " + when);
                return true;
            }
            if (stored && record.ap_status == kStatusUpgradeSuccess)
            {
                device.succeeded = true;
                // One device's success turns on the rediscovery searches in Run for all devices.
                m_searching = true;
            }
            else if (m_context.engine.GetRequestOutcome(mac, kMsgUpgradeRequest) == RequestOutcome::GivenUp)
            {
                Decide(device, DeviceResult::NoAnswer, "the upgrade order went unanswered");
                return true;
            }
            else if (device.startSent &&
                     m_context.engine.GetRequestOutcome(mac, kMsgUpgradeStart) == RequestOutcome::GivenUp)
            {
                Decide(device, DeviceResult::NoAnswer, "fetched the file, but the upgrade start went unanswered");
                return true;
            }
            else
            {
                // Still in progress: only time up decides it, with wording taken from its last
                // status.
                if (timeUp)
                    Decide(device, DeviceResult::NoAnswer, UnfinishedDetail(device, when));
                return device.decided;
            }
        }

        // The success report was the answer: the device has flashed and restarts.
        restart_look look;
        // The watch is fed as if the request had been answered, with the config query's own
        // outcome, and with uptime and status when the device is stored or zeros when it is not.
        look.seconds = seconds;
        look.outcome = RequestOutcome::Answered;
        look.configQuery = m_context.engine.GetRequestOutcome(mac, kMsgConfigQuery);
        look.stored = stored;
        look.upTime = stored ? record.config.up_time : 0;
        look.status = stored ? record.ap_status : 0;
        const RestartState state = device.watch.Look(look);
        // Heard again while the engine still manages it: only its heartbeats came.
        if (device.watch.TakeConfigQuery())
            m_context.link.SendPacketMutilcast(device.row.ip, kMsgConfigQuery, nullptr, 0, mac, true);
        if (state == RestartState::Back)
        {
            // Back means found again after the restart; the version is the one last read from the
            // store.
            Decide(device, DeviceResult::Done,
                   "fetched " + m_file.name + ", reported Upgrade success, restarted and found again with version " +
                       device.version + " after " + SecondsText(seconds));
            return true;
        }
        // A success report without a confirmed return is Unconfirmed rather than NoAnswer.
        if (timeUp)
            Decide(device, DeviceResult::Unconfirmed,
                   "fetched " + m_file.name + " and reported Upgrade success, but not found again " + when);
        return device.decided;
    }

    cli_context& m_context;
    std::vector<device_upgrade>& m_devices;
    const upgrade_file& m_file;
    bool m_searching = false;
    bool m_released = false;
    CliClock::time_point m_nextSearch;
};

int PrintRows(const std::vector<device_upgrade>& devices, OutputFormat format)
{
    // Rows print in the order the MACs were named, because devices was filled from options.macs.
    std::vector<device_result_row> rows;
    for (const device_upgrade& device : devices)
        rows.push_back(device.row);
    const std::string output = FormatDeviceResults(rows, format);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    // The exit code comes from the rows' results alone.
    return DeviceResultsExitCode(rows);
}

// Starts the file server and waits for it as the dialog's request thread does; false, with the
// reason, when it did not come up or a stop came first (*stopped).
bool StartServer(cli_context& context, IUpgradeServer& server, const upgrade_file& file, std::string* reason,
                 bool* stopped)
{
    // Configure and Start fill in reason themselves, and on those failures stopped is left as the
    // caller set it.
    if (!server.Configure(file.folder, reason) || !server.Start(reason))
        return false;
    std::stop_source stop;
    // Each pause the server wait asks for is spent waiting on stopFd; a stop there requests a stop
    // on the token passed to the wait.
    const ServerPauseFunc pause = [&context, &stop](std::chrono::milliseconds duration, std::stop_token)
    {
        if (!WaitUntil(CliClock::now() + duration, context.stopFd))
            stop.request_stop();
    };
    if (WaitForUpgradeServer(server, stop.get_token(), pause))
        return true;
    *stopped = stop.stop_requested();
    if (!*stopped)
        *reason = UpgradeServerFailureReason(server);
    return false;
}

} // namespace

int RunUpgrade(cli_context& context, const CliOptions& options)
{
    LOG_INFO("fieldmate-cli upgrade %s, %zu devices, %d seconds", options.file.c_str(), options.macs.size(),
             options.seconds);
    // The dialog's checks, before anything is searched or sent.
    upgrade_file file;
    // A failed check exits with the usage code before any search, so no server is started and
    // nothing is sent.
    if (const ValidationResult failure = CheckUpgradeFile(options.file, &file))
    {
        std::fprintf(stderr, "fieldmate-cli: %s\n", EnglishValidationMessageText(*failure).c_str());
        return kExitUsage;
    }

    const std::chrono::seconds bound(options.seconds);
    const SearchEnd search =
        SearchForDevices(context.link, context.store, options.macs, CliClock::now() + bound, context.stopFd);

    std::vector<device_upgrade> devices;
    std::vector<selection_entry> found;
    for (const std::string& mac : options.macs)
    {
        // A row is made for every named MAC, found or not; StartDeviceRow fills it and may decide
        // it, and a false return leaves the device out of found.
        device_upgrade& device = devices.emplace_back();
        device.row.mac = mac;
        ap_info_stu record;
        if (!StartDeviceRow(context.store, device.row, device.decided, record))
            continue;
        found.push_back({device.row.ip, mac, int{record.ap_type}});
    }
    // Without --model the first found device's type is the model; with nothing found it is 0.
    const int model = options.model.value_or(found.empty() ? 0 : found.front().apType);
    for (const selection_entry& entry : found)
        if (entry.apType != model)
            Decide(*DeviceOf(devices, entry.mac), DeviceResult::Refused,
                   ModelText(entry.apType) + " is not the model to upgrade, " + ModelText(model) + "; nothing sent");
    const std::vector<selection_entry> list = UpgradeList(found, model);
    // After a stopped search every open row is refused and the rows are printed; an empty list
    // also ends here, before any server starts.
    if (search == SearchEnd::Stopped)
        RefuseUndecided(devices, "stopped before anything was sent");
    if (list.empty() || search == SearchEnd::Stopped)
        return PrintRows(devices, options.format);

    IUpgradeServer& server = ProgramUpgradeServer();
    // Declared before StartServer, so the server is stopped on every return below, including after
    // a failed start.
    const CServerStopper stopAtEnd(server);
    std::string reason;
    bool stopped = false;
    if (!StartServer(context, server, file, &reason, &stopped))
    {
        if (stopped)
            RefuseUndecided(devices, "stopped before anything was sent");
        else
        {
            // The program's failure text, a printf format, gets the reason filled in and goes both
            // to stderr and into every open row.
            const std::string message = FilledText(kUpgradeServerFailedText, reason);
            std::fprintf(stderr, "fieldmate-cli: %s\n", message.c_str());
            RefuseUndecided(devices, "nothing sent: " + message);
        }
        return PrintRows(devices, options.format);
    }
    LOG_INFO("fieldmate-cli upgrade: serving %s from %s", file.name.c_str(), file.folder.c_str());
    // The run gets a fresh full bound from now, so time spent searching and starting the server
    // does not count against it.
    CUpgradeRun(context, devices, file).Run(list, CliClock::now() + bound);
    return PrintRows(devices, options.format);
}
