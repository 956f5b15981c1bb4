/*
 * Polls an IUpgradeServer after a start until it runs, a stop is requested or the waiting runs
 * out. It also builds the text shown when the server did not come up. The pause can be injected so
 * that tests skip real time; the default pause is a condition wait that the stop token cuts short.
 */
#include "app/upgrade_server.h"

#include <condition_variable>
#include <mutex>

namespace
{

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kFirstLook = 3s;
constexpr std::chrono::milliseconds kBetweenLooks = 1s;
constexpr int kLooks = 3;

void Sleep(std::chrono::milliseconds duration, std::stop_token stop)
{
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock guard(lock);
    // The predicate never holds, so the wait ends only at the timeout or when a stop is requested.
    // The mutex and the condition variable are local because nothing else notifies them.
    wake.wait_for(guard, stop, duration, [] { return false; });
}

} // namespace

bool WaitForUpgradeServer(IUpgradeServer& server, std::stop_token stop, const ServerPauseFunc& pause)
{
    const ServerPauseFunc& wait = pause ? pause : Sleep;
    wait(kFirstLook, stop);
    for (int look = 0; look < kLooks; ++look)
    {
        if (stop.stop_requested())
            return false;
        if (server.IsRunning())
            return true;
        wait(kBetweenLooks, stop);
    }
    // A password dialog is no failure: the user may still allow the start.
    bool authorizing = false;
    // The count starts at the time already spent, 3 s + 3 × 1 s = 6 s. With the 60 s limit, this
    // loop adds at most 54 one-second pauses (waited runs from 6 to 59).
    for (auto waited = kFirstLook + kLooks * kBetweenLooks;
         waited < kUpgradeServerAuthorizeLimit && !stop.stop_requested() && server.IsAuthorizing();
         waited += kBetweenLooks)
    {
        authorizing = true;
        wait(kBetweenLooks, stop);
        if (server.IsRunning())
            return true;
    }
    // Allowed at the last moment: a second to bind its port.
    if (authorizing)
        wait(kBetweenLooks, stop);
    return !stop.stop_requested() && server.IsRunning();
}

std::string UpgradeServerFailureReason(IUpgradeServer& server)
{
    std::string reason = server.FailureReason();
    // The 6 seconds in this fallback are the same 3 s + 3 × 1 s of the first looks in
    // WaitForUpgradeServer.
    if (reason.empty())
        reason = "it did not serve within 6 seconds of its start";
    return reason;
}
