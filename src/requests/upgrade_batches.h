// The devices of an upgrade and how they are served: the models a selection offers, the devices of
// the chosen model, batches of at most ten from the pending queue, the watch that ends a batch when
// every device of it has settled or its time is up, and the requests that start and end a batch.
// The window and the command line run the same code, so they never upgrade differently.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "requests/request_link.h"
#include "requests/selection_entry.h"
#include "requests/upgrade_file.h"

// A device's status code as the store holds it.
using DeviceStatusFunc = std::function<int(const std::string& mac)>;
// Whether the device reported that it fetched the file and waits for the start ("Upgrade wait").
using UpgradeWaitingFunc = std::function<bool(const std::string& mac)>;
// What the store does for a device just before its order goes out.
using BeforeOrderFunc = std::function<void(const std::string& mac)>;

// The upgrade phase after the transfer: its seconds, and the discover broadcasts at its end that find
// the devices again after their restart, 3 s apart, the last one on its last second.
constexpr int kUpgradePhaseTotal = 130;
constexpr int kUpgradePhaseSearches = 3;
constexpr bool IsUpgradeSearchTick(int ticks, int searchesLeft)
{
    return searchesLeft > 0 && ticks == kUpgradePhaseTotal - 3 * searchesLeft + 3;
}

// The distinct model codes of the selection, in order of first appearance.
std::vector<int> UpgradeModels(const std::vector<selection_entry>& selection);

// The entries of the selection of that model, in selection order.
std::vector<selection_entry> UpgradeList(const std::vector<selection_entry>& selection, int model);

// A batch has settled when every device of it is offline (0), in Upgrade wait (6), Upgrade success
// (8) or Upgrade fail (9).
bool IsUpgradeBatchSettled(const std::vector<selection_entry>& batch, const DeviceStatusFunc& statusOf);

class CUpgradeBatches
{
public:
    static constexpr size_t kBatchSize = 10;
    // Seconds (watch ticks) a batch is waited for at most.
    static constexpr int kBatchLimit = 120;

    explicit CUpgradeBatches(std::vector<selection_entry> devices);

    // Batches of at most kBatchSize over every device.
    size_t BatchCount() const { return m_batchCount; }
    // The transfer phase's length in seconds: kBatchLimit for each batch.
    int TransferTotal() const { return static_cast<int>(m_batchCount) * kBatchLimit; }

    bool HasPending() const { return !m_pending.empty(); }
    // Moves the first kBatchSize devices of the pending queue (all when fewer are left) into the
    // batch, which they replace, and starts its watch anew.
    const std::vector<selection_entry>& NextBatch();
    const std::vector<selection_entry>& Batch() const { return m_batch; }
    int BatchTicks() const { return m_batchTicks; }

    // One second of the batch watch: true when the batch is over, because it settled or its
    // kBatchLimit seconds are up.
    bool WatchTick(const DeviceStatusFunc& statusOf);

private:
    std::deque<selection_entry> m_pending;
    std::vector<selection_entry> m_batch;
    size_t m_batchCount = 0;
    int m_batchTicks = 0;
};

// The start of a batch: for each device in order, beforeOrder (the store forgets its earlier upgrade
// failure), then the order (type 11) with the record, retransmitted. Stops between two devices when
// asked.
void SendUpgradeOrders(IRequestLink& link, const std::vector<selection_entry>& batch, const upgrade_record& record,
                       const BeforeOrderFunc& beforeOrder, std::stop_token stop = {});

// The end of a batch: the start (type 16), retransmitted, to each device of the batch that waits
// for it. The devices it went to.
std::vector<std::string> SendUpgradeStarts(IRequestLink& link, const std::vector<selection_entry>& batch,
                                           const UpgradeWaitingFunc& isWaiting);
