/*
 * Runs the search that comes before a command acts and reads back what it left in the store.
 * SearchForDevices opens the search with StartSearch, broadcasts again every kBroadcastPeriod and
 * checks the store between waits until every asked MAC is stored, the deadline passes or a stop
 * arrives. WaitUntil is its only sleep, so a readable stop descriptor cuts every wait short.
 */
#include "cli/device_search.h"

#include <algorithm>
#include <poll.h>

#include "app/device_link.h"
#include "store/sql_management.h"

namespace
{

// The store's IP sort code: devices are listed in address order.
constexpr int kSortByIp = 1;
// Passed with page 1 to the store's page query, so that a single page takes in the stored rows.
constexpr int kAllRows = 1000000;
// How often a waiting command looks at the store.
constexpr std::chrono::milliseconds kPollPeriod{100};

} // namespace

bool WaitUntil(CliClock::time_point deadline, int stopFd)
{
    while (true)
    {
        // The remaining time is rounded down to whole milliseconds. A timeout or an interrupted
        // poll loops back and recomputes it, and with stopFd -1 poll watches nothing and only
        // sleeps.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CliClock::now()).count();
        if (left <= 0)
            return true;
        pollfd stop{stopFd, POLLIN, 0};
        const int ready = poll(&stop, stopFd >= 0 ? 1 : 0, static_cast<int>(left));
        if (ready > 0)
            return false;
    }
}

void StartSearch(IDeviceLink& link)
{
    link.RefreshCaptureDevices();
    link.ReleasePendingManageAp();
    link.DeletePendingManageAp();
    link.SyncStoreWithManageAp();
    link.SendPacketBroadcast();
}

std::vector<ap_info_stu> StoredDevices(CSqlManagement& store)
{
    std::vector<ap_info_stu> devices;
    int pages = 0;
    int online = 0;
    // The page count and online count the query fills are not used.
    store.QueryDevicePage(kSortByIp, devices, pages, online, kAllRows, 1, true, "");
    return devices;
}

bool FindStoredDevice(CSqlManagement& store, const std::string& mac, ap_info_stu& record)
{
    // The record must also carry exactly the asked MAC text, so a differently written MAC is not
    // found.
    return store.GetDeviceByMac(mac, record) && InfoMacText(record) == mac;
}

SearchEnd SearchForDevices(IDeviceLink& link, CSqlManagement& store, const std::vector<std::string>& macs,
                           CliClock::time_point deadline, int stopFd)
{
    const auto start = CliClock::now();
    StartSearch(link);
    auto nextBroadcast = start + kBroadcastPeriod;
    const auto allFound = [&]
    {
        ap_info_stu record;
        return std::all_of(macs.begin(), macs.end(),
                           [&](const std::string& mac) { return FindStoredDevice(store, mac, record); });
    };
    while (true)
    {
        const auto now = CliClock::now();
        // All-found is judged only after one full period. Devices stored at 0.5 s still wait until
        // 3 s, and a 2 s deadline ends in TimeUp.
        if (now >= start + kBroadcastPeriod && allFound())
            return SearchEnd::AllFound;
        if (now >= deadline)
            return SearchEnd::TimeUp;
        if (now >= nextBroadcast)
        {
            link.SendPacketBroadcast();
            // Adding the period keeps the 3 s grid; after a wake later than a whole period, the
            // next pass broadcasts again at once.
            nextBroadcast += kBroadcastPeriod;
        }
        // Wakes at the earliest of the next store check, the next broadcast and the deadline.
        if (!WaitUntil(std::min({now + kPollPeriod, nextBroadcast, deadline}), stopFd))
            return SearchEnd::Stopped;
    }
}
