// What the simulated devices do with what they receive, and the jobs that follow from it.
#include <algorithm>
#include <cstring>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/bridge_info.h"
#include "protocol/packet_head.h"
#include "protocol/socket_address.h"
#include "sim/device_profiles.h"
#include "sim/sim_engine.h"
#include "sim/tftp_client.h"

namespace
{

// Copies the four address bytes exactly as they lie in sin_addr, which is network order. The first
// byte is therefore the leftmost part of the dotted address.
Ipv4Bytes SenderIp(const sockaddr_in& from)
{
    Ipv4Bytes ip;
    std::memcpy(ip.data(), &from.sin_addr, 4);
    return ip;
}

// Byte offset in an upgrade order's payload where the announced image size begins. The size is
// four bytes, least significant first.
constexpr size_t kUpgradeSizeOffset = 264;

} // namespace

// Every received datagram takes this path: a drop decision, a log entry either way, then decoding.
// A discover on the broadcast port goes to every device, and anything else goes to the single
// device whose MAC the packet names.
void CSimEngine::HandleDatagram(std::span<const uint8_t> datagram, const sockaddr_in& from, uint16_t localPort)
{
    const bool dropped = Drop();
    LogDatagram("in", from, SocketAddress({0, 0, 0, 0}, localPort), datagram, dropped);
    if (dropped)
        return;
    // Devices take whatever the tool's decoder would take, of any type, on either port.
    const std::optional<ap_packet_info> packet = DecodePacket(datagram, ApChannel::Replies, from);
    if (!packet)
        return;
    const ap_packet_head head = ReadPacketHead(*packet);
    const uint16_t msgType = head.msg_type;
    const Ipv4Bytes tool = SenderIp(from);
    // On the broadcast port only discovers are answered. Any other type arriving there is ignored,
    // even if it names a known device.
    if (localPort == kDiscoverBroadcastPort)
    {
        if (msgType == kMsgDiscover)
            AnswerDiscover(tool);
        return;
    }
    // A packet naming a MAC that no simulated device has gets no answer.
    const auto found = m_byMac.find(PacketMacText(*packet));
    if (found == m_byMac.end())
        return;
    // The payload is cut to the smaller of the claimed length and the bytes that actually arrived
    // after the head. For example, a claim of 300 with only 120 bytes behind the head yields 120.
    const size_t payloadLength = std::min(ClaimedPayloadLength(*packet), datagram.size() - kApPacketHeadSize);
    HandleRequest(found->second, msgType, PayloadArea(*packet).first(payloadLength), tool);
}

// Every device that is not silent gets its own timer at a random moment within replyJitterMs. With
// the default 300 ms, the reports fall between 0 and 0.3 s after the broadcast.
void CSimEngine::AnswerDiscover(const Ipv4Bytes& tool)
{
    // Devices answer a broadcast at once but not all in the same millisecond, as real ones do.
    std::uniform_real_distribution<double> spread(0.0, m_options.replyJitterMs / 1000.0);
    const double now = Now();
    for (size_t index = 0; index < m_devices.size(); ++index)
    {
        if (m_devices[index].Silent(now))
            continue;
        AddDeviceTimer(index, now + spread(m_random),
                       [this, index, tool](CSimDevice& device)
                       {
                           // Checked again when the timer fires, because the device may have been
                           // muted or begun a reboot during the wait.
                           if (device.Silent(Now()))
                               return;
                           const ap_discover_info report = device.DiscoverReport(Now());
                           SendFromDevice(index, kMsgDiscover, RecordBytes(report), tool, kDiscoverReportPort);
                       });
    }
}

// Decides whether a bridge order may succeed. The target access point must appear in this device's
// survey. If that access point is itself a simulated device, its security mode must match, and for
// modes 2 to 4 its key must match too.
bool CSimEngine::CanJoin(size_t index, std::span<const uint8_t> payload) const
{
    if (payload.size() < kConfigBridgeSize)
        return true; // the device refuses it as malformed
    const config_bridge bridge = RecordFromBytes<config_bridge>(payload);
    const std::vector<config_otherwl_basic> seen = MakeSurveyEntries(m_devices, index, m_options);
    const bool visible =
        std::any_of(seen.begin(), seen.end(),
                    [&](const config_otherwl_basic& entry) { return std::memcmp(entry.mac, bridge.ap_mac, 6) == 0; });
    if (!visible)
        return false;
    // A simulated access point takes only a station with its own security and key.
    const auto found = m_byMac.find(MacBytesToText(std::span<const uint8_t, 6>(bridge.ap_mac, 6)));
    // An access point that appears in the survey but is not simulated has no configuration to
    // compare, so the order is accepted.
    if (found == m_byMac.end())
        return true;
    const ap_config_info& ap = m_devices[found->second].Config();
    if (bridge.secure_mode != ap.secure_mode)
        return false;
    const bool preSharedKey = ap.secure_mode >= 2 && ap.secure_mode <= 4;
    return !preSharedKey || bridge.wpapsk_key_value.View() == ap.wpapsk_key_value.View();
}

// Counts the request, lets the device act on it, then turns the outcome into answers and delayed
// jobs. The order of the steps matters where noted below.
void CSimEngine::HandleRequest(size_t index, uint16_t msgType, std::span<const uint8_t> payload, const Ipv4Bytes& tool)
{
    CSimDevice& device = m_devices[index];
    const double now = Now();
    // Requests are counted before the silence check, so the state file also shows those that a
    // muted, rebooting or never-answering device received. Types beyond the array's size are not
    // counted.
    if (msgType < std::size(device.requestCounts))
        ++device.requestCounts[msgType];
    if (device.Silent(now) || m_options.neverAnswered.count(msgType) != 0)
        return;
    SimRequestOutcome outcome;
    // A refused bridge order never reaches the device, so its configuration stays as it was and
    // the answer carries result 1.
    if (msgType == kMsgBridgeSet && !CanJoin(index, payload))
        outcome.result = 1;
    else
        outcome = device.HandleRequest(msgType, payload, tool, now);
    // An order repeated while its file is on the way is a retransmission whose answer was lost:
    // answered again, fetched once.
    if (outcome.fetchFile && device.fetching)
        outcome.fetchFile.reset();
    if (outcome.changed)
        MarkChanged();
    // Heartbeats start only when at least one tool is registered and no heartbeat chain is
    // running. heartbeatScheduled keeps a second chain from starting.
    if ((msgType == kMsgDiscover || msgType == kMsgHeartbeat) && !device.Tools().empty() && !device.heartbeatScheduled)
    {
        // The first heartbeat a little after the acknowledge, spread over one interval.
        std::uniform_real_distribution<double> spread(0.2, 1.0);
        // With the default 3 s interval, the first heartbeat lands between 0.6 and 3 s from now.
        ScheduleHeartbeat(index, now + m_options.heartbeatSeconds * spread(m_random));
    }
    if (outcome.answer)
    {
        if (msgType == kMsgConfigQuery)
            SendConfigReport(index, tool);
        else if (msgType == kMsgSearchAp)
        {
            for (const ap_survey_info& report : device.SurveyReports(MakeSurveyEntries(m_devices, index, m_options)))
            {
                // Each survey report is cut after its last used entry: 3 bytes ahead of the
                // entries plus icount entries. Unused trailing entries are not sent.
                const size_t length = 3 + sizeof(config_otherwl_basic) * report.icount;
                SendFromDevice(index, kMsgSearchAp, RecordBytes(report).first(length), tool, kReplyPort);
            }
        }
        else
        {
            const uint8_t result = outcome.result;
            SendFromDevice(index, msgType, {&result, 1}, tool, kReplyPort);
        }
    }
    // The answer has left from the old address; from now on the device lives at the new one.
    if (outcome.moveTo)
        MoveDevice(index, outcome.moveTo->first, outcome.moveTo->second);
    // A changed device tells the tool its new configuration on its own, as a reply to the query would,
    // so that the tool's list shows the change without a new search.
    if (outcome.changed && outcome.reportChange && !outcome.reboot && m_options.changeReportSeconds >= 0)
    {
        // The timer belongs to the device's current life, so a reboot before it fires cancels the
        // report.
        AddDeviceTimer(index, now + m_options.changeReportSeconds,
                       [this, index, tool](CSimDevice& changed)
                       {
                           if (!changed.Silent(Now()))
                               SendConfigReport(index, tool);
                       });
    }
    // This comes after the answer and any move. Reboot outcomes skip the change report above,
    // since the reboot starts a new life anyway.
    if (outcome.reboot)
        BeginReboot(index);
    if (outcome.fetchFile)
    {
        // The announced image size, read least significant byte first; bytes 00 10 00 00 give
        // 4096. The top byte is widened to uint32_t before its 24-bit shift so that values of 0x80
        // and up do not land in an int's sign bit. A payload too short for the size yields 0,
        // which FinishFetches never counts as good because it also requires more than zero bytes.
        const size_t expected =
            payload.size() >= kUpgradeSizeOffset + 4
                ? static_cast<size_t>(payload[kUpgradeSizeOffset] | payload[kUpgradeSizeOffset + 1] << 8 |
                                      payload[kUpgradeSizeOffset + 2] << 16 |
                                      static_cast<uint32_t>(payload[kUpgradeSizeOffset + 3]) << 24)
                : 0;
        StartFetch(index, tool, *outcome.fetchFile, expected);
    }
    if (outcome.startFlash)
    {
        // After flashSeconds the image is finished, success is reported and the device reboots. A
        // reboot before then changes the device's life and drops the timer.
        AddDeviceTimer(index, now + m_options.flashSeconds,
                       [this, index, tool](CSimDevice& flashed)
                       {
                           flashed.FinishFlash();
                           MarkChanged();
                           // Any result byte other than 0 (wait) and 1 (fail) reports success.
                           const uint8_t success = 2;
                           SendFromDevice(index, kMsgUpgradeReport, {&success, 1}, tool, kReplyPort);
                           BeginReboot(index);
                       });
    }
}

// Wraps a job so it runs only if the device is still in the life it had when the timer was set.
// BeginReboot increments life, which turns every earlier timer of the device into a no-op.
void CSimEngine::AddDeviceTimer(size_t index, double when, std::function<void(CSimDevice&)> job)
{
    const uint64_t life = m_devices[index].life;
    m_timers.Add(when,
                 [this, index, life, job = std::move(job)]
                 {
                     CSimDevice& device = m_devices[index];
                     if (device.life == life)
                         job(device);
                 });
}

void CSimEngine::SendConfigReport(size_t index, const Ipv4Bytes& tool)
{
    const ap_config_info report = m_devices[index].ConfigReport(Now());
    SendFromDevice(index, kMsgConfigQuery, RecordBytes(report), tool, kReplyPort);
}

// The flag is set before the timer is added, so a request arriving in the meantime cannot start a
// second chain.
void CSimEngine::ScheduleHeartbeat(size_t index, double when)
{
    m_devices[index].heartbeatScheduled = true;
    AddDeviceTimer(index, when, [this, index](CSimDevice& device) { Heartbeat(index, device); });
}

// One link of the heartbeat chain. It forgets stale tools and ends the chain, clearing the flag,
// when none remain. Otherwise it sends one heartbeat to each remaining tool unless the device is
// silent, and schedules the next link. A silent device that still has tools keeps its chain alive
// without sending.
void CSimEngine::Heartbeat(size_t index, CSimDevice& device)
{
    const double now = Now();
    device.ForgetStaleTools(now);
    if (device.Tools().empty())
    {
        device.heartbeatScheduled = false;
        return;
    }
    if (!device.Silent(now))
    {
        const ap_heartbeat_info heartbeat = device.Heartbeat(now);
        for (const SimTool& tool : device.Tools())
            SendFromDevice(index, kMsgHeartbeat, RecordBytes(heartbeat), tool.ip, kHeartbeatPort);
    }
    ScheduleHeartbeat(index, now + m_options.heartbeatSeconds);
}

// The new address is claimed before the old one is released. A failed claim leaves the device
// untouched, so it is never without an address.
void CSimEngine::MoveDevice(size_t index, const Ipv4Bytes& ip, int prefixLength)
{
    CSimDevice& device = m_devices[index];
    const Ipv4Bytes oldIp = device.Ip();
    const int oldPrefix = device.PrefixLength();
    if (!UseAddress(ip, prefixLength))
        return; // the device stays where it can still be reached
    device.SetAddress(ip, prefixLength);
    ReleaseAddress(oldIp, oldPrefix);
    MarkChanged();
    std::fprintf(stdout, "fieldmate-sim: %s moved from %s to %s/%d\n", device.MacText().c_str(),
                 IpBytesToText(oldIp).c_str(), IpBytesToText(ip).c_str(), prefixLength);
    std::fflush(stdout);
}

// Bumping life cancels the old heartbeat, flash and change-report timers and causes a pending
// fetch's result to be discarded. The restart timer is added after the bump, so it belongs to the
// new life.
void CSimEngine::BeginReboot(size_t index)
{
    CSimDevice& device = m_devices[index];
    const double back = Now() + m_options.rebootSilenceSeconds;
    device.silentUntil = back;
    ++device.life; // ends the heartbeats and jobs of the life before
    device.fetching = false;
    device.heartbeatScheduled = false;
    AddDeviceTimer(index, back,
                   [this, index, back](CSimDevice& restarted)
                   {
                       // Restart may hand back a new address, which takes effect when the silence
                       // ends.
                       const auto moveTo = restarted.Restart(back);
                       if (moveTo)
                           MoveDevice(index, moveTo->first, moveTo->second);
                       MarkChanged();
                   });
    MarkChanged();
}

// The TFTP transfer runs on its own thread from the device's current address. The thread only
// queues its result under m_fetchMutex and signals m_wakeFd; FinishFetches applies the result to
// the device.
void CSimEngine::StartFetch(size_t index, const Ipv4Bytes& tool, const std::string& file, size_t expected)
{
    const Ipv4Bytes local = m_devices[index].Ip();
    const uint64_t life = m_devices[index].life;
    // Set before the thread starts, so a repeated upgrade order seen by HandleRequest does not
    // start a second fetch.
    m_devices[index].fetching = true;
    m_fetchThreads.emplace_back(
        [this, index, life, tool, local, file, expected]
        {
            const TftpFetchResult result = TftpFetch(tool, local, file);
            {
                std::lock_guard<std::mutex> lock(m_fetchMutex);
                m_fetchesDone.push_back(
                    {index, life, tool, result.ok, result.bytes, result.checksum, expected, file, result.error});
            }
            const uint64_t one = 1;
            // Adds one to the eventfd counter, so whoever polls m_wakeFd learns that results are
            // waiting.
            [[maybe_unused]] const ssize_t ignored = write(m_wakeFd.Get(), &one, sizeof(one));
        });
}

void CSimEngine::FinishFetches()
{
    std::vector<FetchDone> done;
    {
        std::lock_guard<std::mutex> lock(m_fetchMutex);
        // The swap takes the whole queue in one short lock, so threads that finish meanwhile are
        // not held up while devices are updated.
        done.swap(m_fetchesDone);
    }
    for (const FetchDone& fetch : done)
    {
        CSimDevice& device = m_devices[fetch.device];
        // A device that rebooted since the fetch began is in a new life, so the result is
        // discarded.
        if (device.life != fetch.life)
            continue;
        device.fetching = false;
        ++device.fetches;
        device.fetchedFile = fetch.file;
        device.fetchedBytes = fetch.bytes;
        device.fetchedChecksum = fetch.checksum;
        // The image is good when it arrived whole and has the size the order announced.
        const bool good = fetch.ok && fetch.bytes > 0 && fetch.bytes == fetch.expected;
        device.SetImage(good, VersionFromFirmwareName(fetch.file, device.Config().version.Str()));
        std::fprintf(stdout, "fieldmate-sim: %s fetched %s: %zu of %zu bytes, fnv1a64 %016llx%s%s\n",
                     device.MacText().c_str(), fetch.file.c_str(), fetch.bytes, fetch.expected,
                     static_cast<unsigned long long>(fetch.checksum), fetch.error.empty() ? "" : ", ",
                     fetch.error.c_str());
        std::fflush(stdout);
        // The report's result byte is 0 for a good image and 1 for a failure.
        const uint8_t result = good ? 0 : 1;
        if (!device.Silent(Now()))
            SendFromDevice(fetch.device, kMsgUpgradeReport, {&result, 1}, fetch.tool, kReplyPort);
        MarkChanged();
    }
}
