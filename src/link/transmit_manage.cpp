// The engine's life: construction, Init with its sockets and threads, the thread loops, shutdown.
#include "link/transmit_manage.h"

#include <algorithm>
#include <system_error>

#include "link/ap_socket.h"
#include "link/receive_loop.h"
#include "link/socket_sender.h"
#include "store/sql_management.h"
#include "support/log.h"
#include "support/program_dir.h"

// A failed Init step: its ERROR line, logged where it failed, and the failure kept.
#define INIT_STEP_FAILED(line, reason) (LOG_ERROR("%s", line), InitFailed(line, reason))

namespace
{

// The sender and adapter library path handed to PrepareInstance, read once when GetInstance first
// builds the engine.
struct PreparedInstance
{
    std::unique_ptr<CApSender> sender;
    std::optional<std::string> adapterLibraryPath;
};

// A function-local static, so it exists whenever PrepareInstance or GetInstance runs, regardless
// of static initialization order.
PreparedInstance& Prepared()
{
    static PreparedInstance prepared;
    return prepared;
}

// Every retransmission plus a margin: a maximum of 3 with an interval of 3000 gives 9000 ms plus
// kAnswerMargin. A negative maximum counts as zero.
std::chrono::milliseconds AnswerWindow(int retransmissionMax, int retransmissionInterval)
{
    // The interval counts as an unsigned number of milliseconds, as the retransmission thread uses it.
    const std::chrono::milliseconds interval(static_cast<uint32_t>(retransmissionInterval));
    return std::max(retransmissionMax, 0) * interval + kAnswerMargin;
}

} // namespace

// Effective only before the first GetInstance call, which moves the sender out; a null sender
// leaves the engine to build its own sockets.
void AcTransmitManage::PrepareInstance(std::unique_ptr<CApSender> sender, std::string adapterLibraryPath)
{
    Prepared() = {std::move(sender), std::move(adapterLibraryPath)};
}

// Without PrepareInstance, the adapter library is looked up by kLocalAdapterLibraryName in the
// program directory.
AcTransmitManage& AcTransmitManage::GetInstance()
{
    // The store is complete before the engine, so it is destroyed after it.
    static AcTransmitManage engine(
        std::move(Prepared().sender), &CSqlManagement::GetInstance(),
        Prepared().adapterLibraryPath.value_or(GetProgramDirectory() + kLocalAdapterLibraryName));
    return engine;
}

// m_ownsSockets comes from the injected sender: null means a CSocketSender over the engine's own
// socket slots, which are empty until Init fills them.
AcTransmitManage::AcTransmitManage(std::unique_ptr<CApSender> sender, CSqlManagement* store,
                                   const std::string& adapterLibraryPath)
    : m_sender(std::move(sender)), m_store(store), m_ownsSockets(m_sender == nullptr)
{
    if (m_ownsSockets)
        m_sender = std::make_unique<CSocketSender>(socket_discover_send, socket_heartbeat);
    // Set from the member defaults, so Answers has a window before any Init.
    m_recent.SetAnswerWindow(AnswerWindow(m_retransmissionMax, m_retransmissionInterval));
    m_adapterLibrary.Load(adapterLibraryPath);
    LOG_INFO("LoadLibrary dll %lu", static_cast<unsigned long>(m_adapterLibrary.Handle()));
}

AcTransmitManage::~AcTransmitManage()
{
    // Threads are joined before the sockets close, so no loop waits on or reads a closed
    // descriptor.
    StopThreads();
    // socket_heartbeat is still open here, so the release leaves the way every request does.
    for (const manage_ap_info& record : m_manageAps.Snapshot())
        SendPacketMutilcast(record.ip, kMsgRelease, nullptr, 0, record.mac, false);
    // Closed only after the releases above have left through socket_heartbeat.
    socket_discover_send.Reset();
    socket_discover_recv.Reset();
    socket_heartbeat.Reset();
    socket_config.Reset();
}

bool AcTransmitManage::Init(int retransmissionMax, int retransmissionInterval)
{
    // A second Init starts again from nothing; its old threads end first.
    StopThreads();
    // RetransmissionThreadFunc loads m_retransmissionInterval on every wait, so the threads
    // started below use the new value.
    m_retransmissionMax = retransmissionMax;
    m_retransmissionInterval = retransmissionInterval;
    m_recent.SetAnswerWindow(AnswerWindow(retransmissionMax, retransmissionInterval));
    {
        std::lock_guard guard(m_initFailureLock);
        // Cleared so LastInitFailure reports only this Init's failure, or an empty string after
        // success.
        m_initFailure.clear();
    }

    // Every wait of every thread includes m_stop, so it must exist before any thread starts.
    if (!m_stop.Create())
        return INIT_STEP_FAILED("create event_stop fail", "");
    // StopThreads set m_stopping; without this reset, the new manage threads would return at their
    // first packet.
    m_stopping = false;
    if (!m_discoverQueue.CreateEvent())
        return INIT_STEP_FAILED("create event_manage_discover fail", "");
    if (!m_heartbeatQueue.CreateEvent())
        return INIT_STEP_FAILED("create event_manage_heartbeat fail", "");
    if (!m_configQueue.CreateEvent())
        return INIT_STEP_FAILED("create event_manage_config fail", "");
    // An engine with an injected sender has no network: its receive threads find no socket and end.
    if ((m_ownsSockets && !CreateSockets()) || !StartThreads())
        return false;

    std::vector<local_adapter_info> adapters;
    GetLocalAdapterList(adapters);
    return true;
}

std::string AcTransmitManage::LastInitFailure() const
{
    std::lock_guard guard(m_initFailureLock);
    return m_initFailure;
}

// Always false, so a step can end with return INIT_STEP_FAILED; an empty reason keeps the line
// alone, otherwise "line: reason".
bool AcTransmitManage::InitFailed(const std::string& line, const std::string& reason)
{
    std::lock_guard guard(m_initFailureLock);
    m_initFailure = reason.empty() ? line : line + ": " + reason;
    return false;
}

bool AcTransmitManage::CreateSockets()
{
    // AcCreateSocket fills why on failure, and the step's line is kept together with it.
    std::string why;
    if (!AcCreateSocket(socket_discover_send, kDiscoverBroadcastPort, true, kSocketBuffer, kSocketBuffer, false, "", "",
                        &why))
        return INIT_STEP_FAILED("create socket_discover_send fail", why);
    if (!AcCreateSocket(socket_discover_recv, kDiscoverReportPort, false, kSocketBuffer, kSocketBuffer, false, "", "",
                        &why))
        return INIT_STEP_FAILED("create socket_discover_recv fail", why);
    if (!AcCreateSocket(socket_heartbeat, kHeartbeatPort, false, kSocketBuffer, kSocketBuffer, false, "", "", &why))
        return INIT_STEP_FAILED("create socket_heartbeat fail", why);
    // Requests leave from this socket too; none may come back to the tool, even where this host has
    // joined the group for another program.
    if (!DisableMulticastLoop(socket_heartbeat.Get()))
    {
        LOG_ERROR("socket setsockopt IP_MULTICAST_LOOP fail");
        // Closing the socket keeps a failed Init from leaving a heartbeat socket on which sent
        // requests could loop back.
        socket_heartbeat.Reset();
        return INIT_STEP_FAILED("create socket_heartbeat fail", "socket setsockopt IP_MULTICAST_LOOP fail (port " +
                                                                    std::to_string(kHeartbeatPort) + ")");
    }
    if (!AcCreateSocket(socket_config, kReplyPort, false, kConfigSocketBuffer, kConfigSocketBuffer, false, "", "",
                        &why))
        return INIT_STEP_FAILED("create socket_config fail", why);
    return true;
}

bool AcTransmitManage::StartThreads()
{
    // A thread that cannot start throws std::system_error, which becomes a recorded Init failure
    // instead of an escape.
    const auto start = [this](std::thread& slot, const char* failure, auto&& body)
    {
        try
        {
            slot = std::thread(std::forward<decltype(body)>(body));
            return true;
        }
        catch (const std::system_error&)
        {
            return INIT_STEP_FAILED(failure, "");
        }
    };
    // The && chain stops at the first failure; threads already started keep running until
    // StopThreads joins them.
    return start(thread_recv_discover, "create thread_recv_discover fail",
                 [this] { ReceiveThreadFunc(socket_discover_recv, ApChannel::DiscoverReports, m_discoverQueue); }) &&
           start(thread_recv_heartbeat, "create thread_recv_heartbeat fail",
                 [this] {
                     ReceiveThreadFunc(socket_heartbeat, ApChannel::Heartbeats, m_heartbeatQueue,
                                       kHeartbeatReceiveLinger);
                 }) &&
           start(thread_recv_config, "create thread_recv_config fail",
                 [this] { ReceiveThreadFunc(socket_config, ApChannel::Replies, m_configQueue); }) &&
           start(thread_manage_discover, "create thread_manage_discover fail",
                 [this] { ManageThreadFunc(m_discoverQueue, &AcTransmitManage::ManageDiscoverPacket, false); }) &&
           start(thread_manage_heartbeat, "create thread_manage_heartbeat fail", [this] { HeartbeatThreadFunc(); }) &&
           start(thread_manage_config, "create thread_manage_config fail",
                 [this] { ManageThreadFunc(m_configQueue, &AcTransmitManage::ManageConfigPacket, true); }) &&
           start(thread_check_heartbeat, "create thread_check_heartbeat fail",
                 [this] { CheckHeartbeatThreadFunc(); }) &&
           start(thread_retransmission, "create thread_retransmission fail", [this] { RetransmissionThreadFunc(); });
}

// Also called before m_stop was ever created, hence the Valid check; unstarted slots are not
// joinable and are skipped.
void AcTransmitManage::StopThreads()
{
    m_stopping = true;
    if (m_stop.Valid())
        m_stop.Signal();
    for (std::thread* thread :
         {&thread_recv_discover, &thread_recv_heartbeat, &thread_recv_config, &thread_manage_discover,
          &thread_manage_heartbeat, &thread_manage_config, &thread_check_heartbeat, &thread_retransmission})
        if (thread->joinable())
            thread->join();
}

void AcTransmitManage::ReceiveThreadFunc(const CUniqueFd& socket, ApChannel channel, CPacketQueue& queue,
                                         std::chrono::milliseconds linger)
{
    RunReceiveLoop(socket.Get(), channel, queue, m_stop, linger);
}

void AcTransmitManage::ManageThreadFunc(CPacketQueue& queue, void (AcTransmitManage::*handle)(const ap_packet_info&),
                                        bool logWake)
{
    // Ends on the stop signal; consuming the event before TakeAll means an Append arriving
    // afterwards signals again and is not lost.
    while (WaitReadable(queue.Event().Fd(), m_stop) == WaitResult::Event)
    {
        queue.Event().Consume();
        if (logWake)
            LOG_INFO("manage ap config");
        for (const ap_packet_info& packet : queue.TakeAll())
        {
            // Checked per packet, so a large batch does not hold up shutdown; the rest of it is
            // dropped.
            if (m_stopping)
                return;
            (this->*handle)(packet);
        }
    }
}

// Coalesces store writes: the first heartbeat after an empty buffer sets due kHeartbeatStoreDelay
// ahead, later ones join the same buffer, and the wait times out at due so the write happens even
// if no more packets arrive.
void AcTransmitManage::HeartbeatThreadFunc()
{
    const CEventFd& event = m_heartbeatQueue.Event();
    std::vector<heartbeat_row> updates;
    auto due = std::chrono::steady_clock::time_point::max();
    for (;;)
    {
        WaitResult woke = WaitResult::Timeout;
        // With nothing buffered, there is no deadline and the wait has no timeout.
        if (updates.empty())
            woke = WaitReadable(event.Fd(), m_stop);
        else if (const auto now = std::chrono::steady_clock::now(); now < due)
            woke = WaitReadable(event.Fd(), m_stop, std::chrono::ceil<std::chrono::milliseconds>(due - now));
        if (woke == WaitResult::Stop)
            break;
        if (woke == WaitResult::Event)
        {
            event.Consume();
            const std::vector<ap_packet_info> packets = m_heartbeatQueue.TakeAll();
            // Packets are still taken while handling is off, so the queue does not grow meanwhile.
            if (m_heartbeatHandlingOff.load(std::memory_order_relaxed))
                continue;
            if (updates.empty())
                due = std::chrono::steady_clock::now() + kHeartbeatStoreDelay;
            for (const ap_packet_info& packet : packets)
            {
                if (m_stopping)
                    return;
                HandleHeartbeat(packet, updates);
            }
        }
        // Reached after an Event or a Timeout; when due has already passed, woke stays Timeout
        // without waiting, and the write runs here.
        if (!updates.empty() && std::chrono::steady_clock::now() >= due)
            WriteHeartbeats(updates);
    }
    // What was acknowledged reaches the store, as it would have without the wait.
    WriteHeartbeats(updates);
}

void AcTransmitManage::CheckHeartbeatThreadFunc()
{
    // A check every kHeartbeatCheckPeriod, the first one a full period after start, until stop is
    // signalled.
    while (WaitForStop(m_stop, kHeartbeatCheckPeriod) == WaitResult::Timeout)
        CheckManageApHeartbeat();
}

// The first retransmission pass comes only after one full interval, so a fresh request is not
// resent at once.
void AcTransmitManage::RetransmissionThreadFunc()
{
    // The interval counts as an unsigned number of milliseconds: a negative one waits for weeks.
    while (WaitForStop(m_stop, std::chrono::milliseconds(static_cast<uint32_t>(m_retransmissionInterval.load()))) ==
           WaitResult::Timeout)
        CheckManageApRetransmission();
}
