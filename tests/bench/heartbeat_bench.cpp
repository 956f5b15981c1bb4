// What heartbeats cost the tool: 1,000 simulated devices (by default) heartbeating every 5 s at an
// engine that found them all, measured in turns with the heartbeat handling on and off (the records
// are then taken from their queue and dropped), so the handling's own share is visible beside what
// receiving costs. Needs root; prints its figures.
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/bench_support.h"
#include "common/temp_dir.h"
#include "common/test_lan.h"
#include "common/wait_for.h"
#include "lan/engine_lan_support.h"
#include "lan/sim_state.h"
#include "link/transmit_manage.h"
#include "store/sql_management.h"
#include "support/log.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Passed to the simulator as its heartbeat interval. It also sets the expected rate, 1,000 devices
// / 5 s = 200 heartbeats a second, and the 10 s settling wait.
constexpr int kHeartbeatSeconds = 5;
// Short enough that no device expires while its heartbeats go unhandled (that takes 30 s or more).
constexpr int kTurnSeconds = 12;
// Each round measures one handled turn and then one unhandled turn, so 2 rounds give 4 turns of
// 12.5 s each.
constexpr int kRounds = 2;

// One turn's figures, as differences between readings taken before and after it.
struct TurnFigures
{
    double cpu = 0;           // seconds
    // Taken from the UDP "in" counter, so every datagram received in the turn is counted, not only
    // heartbeats.
    long long heartbeats = 0; // datagrams received
    long long sent = 0;

    // Milliseconds of CPU per 1,000 heartbeats.
    double CpuPerThousand() const { return heartbeats > 0 ? 1e6 * cpu / static_cast<double>(heartbeats) : 0; }
};

// Switches the handling, lets the previous queue drain for 0.5 s, then reads the UDP counters and
// CPU time around a 12 s sleep.
TurnFigures MeasureTurn(AcTransmitManage& engine, bool handling)
{
    // The engine's switch is the negation: handling true turns the "off" flag false.
    engine.SetHeartbeatHandlingOff(!handling);
    // The queue of the turn before is emptied first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const UdpCounters before = ReadUdpCounters();
    const double cpuBefore = CpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(kTurnSeconds));
    TurnFigures figures;
    figures.cpu = CpuSeconds() - cpuBefore;
    const UdpCounters after = ReadUdpCounters();
    figures.heartbeats = after.in - before.in;
    figures.sent = after.out - before.out;
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::string why;
    if (!CTestLan::Available(&why))
    {
        std::printf("heartbeat: skipped, %s\n", why.c_str());
        return 0;
    }
    CTempDir program;
    OpenLog(program.Path());
    CSqlManagement store(program.Path());
    CTestLan lan("hbench");
    if (!lan.IsUp())
    {
        std::printf("heartbeat: the test LAN did not come up\n");
        return 1;
    }
    CLanProcess sim = lan.Start("dev1", {FIELDMATE_BINARY_DIR "/fieldmate-sim", "--count", std::to_string(count),
                                         "--heartbeat-interval", std::to_string(kHeartbeatSeconds)});
    if (!SimReady(sim, std::chrono::seconds(30)))
    {
        std::printf("heartbeat: the simulator did not start: %s\n", sim.Output().c_str());
        return 1;
    }

    std::vector<TurnFigures> handled, unhandled;
    int stored = 0;
    {
        CNamespaceScope tool(lan.Namespace("tool"));
        if (!tool.Entered())
            return 1;
        AcTransmitManage engine(nullptr, &store, FIELDMATE_BINARY_DIR "/libLocalAdapter.so");
        if (!engine.Init(kDefaultRetransmissionMax, kDefaultRetransmissionInterval))
        {
            std::printf("heartbeat: Init failed: %s\n", engine.LastInitFailure().c_str());
            return 1;
        }
        const auto start = Clock::now();
        engine.SendPacketBroadcast();
        // Waits until the store holds count devices or 60 s pass. A new broadcast goes out once 3
        // × broadcasts seconds have passed, so at 3 s, 6 s, 9 s and so on.
        for (int broadcasts = 1; StoredDevices(store) < count && Clock::now() - start < std::chrono::seconds(60);)
        {
            if (Clock::now() - start >= std::chrono::seconds(3 * broadcasts))
            {
                engine.SendPacketBroadcast();
                ++broadcasts;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (StoredDevices(store) < count)
        {
            std::printf("heartbeat: only %d of %d devices stored after 60 s\n", StoredDevices(store), count);
            return 1;
        }
        // Discovery's own traffic ends: queries answered, every device heartbeating at its pace.
        WaitFor([&engine] { return engine.RetransmissionEntries().empty(); }, std::chrono::seconds(10));
        // Two heartbeat periods, 10 s, so that each device has heartbeated before measuring
        // starts.
        std::this_thread::sleep_for(std::chrono::seconds(2 * kHeartbeatSeconds));

        // Alternating the cases spreads any slow drift in the machine's load over both.
        for (int round = 0; round < kRounds; ++round)
        {
            handled.push_back(MeasureTurn(engine, true));
            unhandled.push_back(MeasureTurn(engine, false));
        }
        // The last turn left handling off, so it is turned back on before devices are counted and
        // the engine is destroyed.
        engine.SetHeartbeatHandlingOff(false);
        // Counted after all turns, so a device dropped while its heartbeats went unhandled shows
        // up here and fails the run.
        stored = StoredDevices(store);
    }
    // The simulator stops after the engine's scope has ended, so the engine never sees its devices
    // vanish.
    sim.Stop();

    const auto total = [](const std::vector<TurnFigures>& turns)
    {
        TurnFigures sum;
        for (const TurnFigures& turn : turns)
        {
            sum.cpu += turn.cpu;
            sum.heartbeats += turn.heartbeats;
            sum.sent += turn.sent;
        }
        return sum;
    };
    std::printf("heartbeat: %d simulated devices, a heartbeat every %d s each, %d turns of %d s per case\n", count,
                kHeartbeatSeconds, kRounds, kTurnSeconds);
    for (int round = 0; round < kRounds; ++round)
        std::printf(
            "  turn %d: handled %lld heartbeats (%lld sent) CPU %.3f s; unhandled %lld (%lld sent) CPU %.3f s\n",
            round + 1, handled[round].heartbeats, handled[round].sent, handled[round].cpu, unhandled[round].heartbeats,
            unhandled[round].sent, unhandled[round].cpu);
    const TurnFigures on = total(handled);
    const TurnFigures off = total(unhandled);
    // Heartbeats expected per second, for example 1,000 / 5 = 200.
    const double perSecond = static_cast<double>(count) / kHeartbeatSeconds;
    std::printf("  tool CPU per 1,000 heartbeats: %.1f ms handled, %.1f ms unhandled, %.1f ms for the handling\n",
                on.CpuPerThousand(), off.CpuPerThousand(), on.CpuPerThousand() - off.CpuPerThousand());
    // Milliseconds per 1,000 × perSecond / 1,000 gives ms of CPU per second, the next / 1,000 ×
    // 100 makes that a percentage of one core. For example, 20 ms at 200/s gives 4 ms/s, 0.40 %.
    std::printf("  at %.0f heartbeats/s: the tool %.2f %% of a core, of which the handling %.2f %%\n", perSecond,
                on.CpuPerThousand() * perSecond / 1000.0 * 100.0 / 1000.0,
                (on.CpuPerThousand() - off.CpuPerThousand()) * perSecond / 1000.0 * 100.0 / 1000.0);
    std::printf("  devices still stored after it: %d\n", stored);
    // Fails when any discovered device is no longer stored.
    return stored == count ? 0 : 1;
}
