/*
 * Sends a payload-free, retransmitted request to each selected device in two passes. Devices with
 * bridged stations go first, then a short pause, then the rest. A stop request ends the run before
 * the next send.
 */
#include "requests/device_action.h"

#include <condition_variable>
#include <mutex>

namespace
{

void SleepLead(std::stop_token stop)
{
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock guard(lock);
    // The predicate is never true and nothing notifies this local variable. The wait therefore
    // lasts the full lead, or ends early when a stop is requested.
    wake.wait_for(guard, stop, kBridgedFirstLead, [] { return false; });
}

} // namespace

void SendDeviceAction(IRequestLink& link, uint16_t msgType, const std::vector<selection_entry>& selection,
                      const HasBridgedStationsFunc& hasBridgedStations, std::stop_token stop, const PauseFunc& pause)
{
    std::vector<selection_entry> rest;
    for (const selection_entry& entry : selection)
    {
        if (stop.stop_requested())
            return;
        // Without a query function, every entry goes to the second pass, and the pause still runs.
        if (hasBridgedStations && hasBridgedStations(entry.mac))
            link.SendPacketMutilcast(entry.ip, msgType, nullptr, 0, entry.mac, true);
        else
            rest.push_back(entry);
    }
    (pause ? pause : SleepLead)(stop);
    for (const selection_entry& entry : rest)
    {
        if (stop.stop_requested())
            return;
        link.SendPacketMutilcast(entry.ip, msgType, nullptr, 0, entry.mac, true);
    }
}
