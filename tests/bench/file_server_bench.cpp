// service/FileServer serving a 16 MB file in a test LAN: the server's wall and CPU time for one fetch
// against ten fetches at once, with 512-byte blocks and with 1428-byte blocks, so that its scaling
// shows. The clients are curl processes in a device host. Needs root; prints its figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "common/file_server_lan.h"

namespace
{

using Clock = std::chrono::steady_clock;

// One round's figures: wall time from the first curl starting to the last one ending, the server's
// CPU in that span, packets it resent, and fetches that failed or brought back a different file.
struct round_figures
{
    double wall = 0;
    process_cpu cpu;
    long resent = 0;
    int failed = 0;
};

// Packets the server resent in all transfers so far, from its "sent ..., N resent" lines: a slow
// round with none was slow for want of CPU, not for lost packets.
long ResentSoFar(const CLanProcess& server)
{
    std::istringstream lines(server.Output());
    long resent = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // The count is read after the last ", " on the line, so "FileServer: sent 32768 blocks, 5
        // resent" adds 5; atol stops at the first non-digit.
        const size_t comma = line.rfind(", ");
        if (line.rfind("FileServer: sent ", 0) == 0 && comma != std::string::npos)
            resent += std::atol(line.c_str() + comma + 2);
    }
    return resent;
}

round_figures FetchRound(CFileServerLan& lan, const CLanProcess& server, int clients,
                         const std::vector<std::string>& options, const std::string& served)
{
    round_figures figures;
    // The server's output builds up over all the rounds, so a round's resent count is the
    // difference of two totals.
    const long resentBefore = ResentSoFar(server);
    const process_cpu before = ProcessCpu(server.Pid());
    const auto start = Clock::now();
    std::vector<CLanProcess> fetches;
    // Every client is started before any is waited on, so in a ten-client round the fetches run at
    // once.
    for (int i = 0; i < clients; ++i)
        fetches.push_back(lan.StartCurl("fw.bin", "fetch" + std::to_string(i), options));
    for (CLanProcess& fetch : fetches)
        if (fetch.Wait(std::chrono::minutes(10)) != 0)
            ++figures.failed;
    figures.wall = std::chrono::duration<double>(Clock::now() - start).count();
    const process_cpu after = ProcessCpu(server.Pid());
    figures.cpu = {after.user - before.user, after.system - before.system};
    figures.resent = ResentSoFar(server) - resentBefore;
    for (int i = 0; i < clients; ++i)
    {
        const std::string received = lan.Received() + "fetch" + std::to_string(i);
        if (!SameFiles(served, received))
            ++figures.failed;
        // Each received file is removed so the next round starts with no file of that name.
        std::filesystem::remove(received);
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    // The first argument sets the file's size in megabytes; atoi turns text that is not a number
    // into 0.
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 16;
    std::string why;
    // When the test LAN cannot be made, the reason is printed and the bench exits with success
    // instead of failing.
    if (!CTestLan::Available(&why))
    {
        std::printf("file_server: skipped, %s\n", why.c_str());
        return 0;
    }
    CFileServerLan lan("bench");
    if (!lan.IsUp())
    {
        std::printf("file_server: the test LAN did not come up\n");
        return 1;
    }
    const std::string served = lan.Served() + "fw.bin";
    const uint64_t size = static_cast<uint64_t>(megabytes) * 1024 * 1024;
    // Every round serves this one file, so the server is started only once.
    WritePatternFile(served, size);
    CLanProcess server = lan.StartServer();
    if (!CFileServerLan::Serving(server))
    {
        std::printf("file_server: the server did not start: %s\n", server.Output().c_str());
        return 1;
    }

    std::printf("file_server: %d MB file, curl clients in another namespace over a veth bridge\n", megabytes);
    std::printf("  %-14s %7s %9s %10s %10s %10s %12s %10s %7s\n", "block size", "fetches", "wall s", "user s",
                "system s", "CPU s", "CPU s/fetch", "MB/s", "resent");
    int failures = 0;
    struct block_choice
    {
        const char* label;
        std::vector<std::string> options;
    };
    // The default row passes no option; the other asks curl for 1428-byte blocks.
    const std::vector<block_choice> choices = {{"512 (default)", {}}, {"1428", {"--tftp-blksize", "1428"}}};
    for (const block_choice& choice : choices)
    {
        for (int clients : {1, 10})
        {
            const round_figures figures = FetchRound(lan, server, clients, choice.options, served);
            // CPU per fetch divides the round's server CPU by the number of clients.
            const double cpu = figures.cpu.user + figures.cpu.system;
            // Throughput is megabytes moved over wall time: a 16 MB file, ten clients and 8
            // seconds give 160 / 8 = 20 MB/s.
            const double moved = static_cast<double>(size) * clients / (1024.0 * 1024.0);
            std::printf("  %-14s %7d %9.3f %10.2f %10.2f %10.2f %12.3f %10.1f %7ld%s\n", choice.label, clients,
                        figures.wall, figures.cpu.user, figures.cpu.system, cpu, cpu / clients, moved / figures.wall,
                        figures.resent, figures.failed > 0 ? "  (FAILED fetches)" : "");
            failures += figures.failed;
        }
    }
    std::printf("  CPU is the server's own (from /proc/<pid>/stat, 10 ms ticks); the clients share the same cores.\n");
    server.Stop();
    // The exit code is 1 when any fetch in any round failed, even though every row's figures were
    // printed.
    return failures > 0 ? 1 : 0;
}
