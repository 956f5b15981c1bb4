/*
 * Splits an upgrade selection by model and queues the chosen devices. It hands them out as batches
 * of at most kBatchSize and counts the seconds each batch is watched. NextBatch replaces the batch
 * and resets its tick count, so WatchTick's limit applies to the current batch only. The order and
 * start senders work on whatever batch they are given, and they read device state only through the
 * caller's callbacks, keyed by MAC.
 */
#include "requests/upgrade_batches.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "protocol/device_status.h"
#include "protocol/message_types.h"

std::vector<int> UpgradeModels(const std::vector<selection_entry>& selection)
{
    std::vector<int> models;
    // A linear search over the models found so far keeps the order of first appearance: model
    // codes 5,3,5 give 5,3.
    for (const selection_entry& entry : selection)
        if (std::find(models.begin(), models.end(), entry.apType) == models.end())
            models.push_back(entry.apType);
    return models;
}

std::vector<selection_entry> UpgradeList(const std::vector<selection_entry>& selection, int model)
{
    std::vector<selection_entry> list;
    std::copy_if(selection.begin(), selection.end(), std::back_inserter(list),
                 [model](const selection_entry& entry) { return entry.apType == model; });
    return list;
}

bool IsUpgradeBatchSettled(const std::vector<selection_entry>& batch, const DeviceStatusFunc& statusOf)
{
    // all_of is true for an empty batch, so an empty batch settles on its first watch tick.
    return std::all_of(batch.begin(), batch.end(),
                       [&statusOf](const selection_entry& entry)
                       {
                           const int status = statusOf(entry.mac);
                           return status == kStatusOffline || status == kStatusUpgradeWait ||
                                  status == kStatusUpgradeSuccess || status == kStatusUpgradeFail;
                       });
}

CUpgradeBatches::CUpgradeBatches(std::vector<selection_entry> devices)
    : m_pending(devices.begin(), devices.end()), m_batchCount((devices.size() + kBatchSize - 1) / kBatchSize)
{
}

const std::vector<selection_entry>& CUpgradeBatches::NextBatch()
{
    // The previous batch is dropped rather than merged, and its tick count restarts at 0.
    m_batch.clear();
    m_batchTicks = 0;
    while (!m_pending.empty() && m_batch.size() < kBatchSize)
    {
        // Each entry leaves the pending queue for good. Once it is empty, NextBatch returns an
        // empty batch.
        m_batch.push_back(std::move(m_pending.front()));
        m_pending.pop_front();
    }
    return m_batch;
}

bool CUpgradeBatches::WatchTick(const DeviceStatusFunc& statusOf)
{
    ++m_batchTicks;
    // Ticks are counted before the test, so the 120th call ends the batch whatever the statuses
    // are. From then on the status callback is no longer asked, because the || short-circuits.
    return m_batchTicks >= kBatchLimit || IsUpgradeBatchSettled(m_batch, statusOf);
}

void SendUpgradeOrders(IRequestLink& link, const std::vector<selection_entry>& batch, const upgrade_record& record,
                       const BeforeOrderFunc& beforeOrder, std::stop_token stop)
{
    for (const selection_entry& entry : batch)
    {
        if (stop.stop_requested())
            return;
        // beforeOrder is optional: an empty function is skipped and the order still goes out.
        if (beforeOrder)
            beforeOrder(entry.mac);
        link.SendPacketMutilcast(entry.ip, kMsgUpgradeRequest, record.data(), record.size(), entry.mac, true);
    }
}

std::vector<std::string> SendUpgradeStarts(IRequestLink& link, const std::vector<selection_entry>& batch,
                                           const UpgradeWaitingFunc& isWaiting)
{
    std::vector<std::string> started;
    for (const selection_entry& entry : batch)
    {
        // Devices that do not report waiting get no start and are left out of the returned list.
        if (!isWaiting(entry.mac))
            continue;
        link.SendPacketMutilcast(entry.ip, kMsgUpgradeStart, nullptr, 0, entry.mac, true);
        started.push_back(entry.mac);
    }
    return started;
}
