// When a rebooted or restored device counts as back: answered, heard again with an up time that
// started after the answer, and its configuration reported anew. Each case is a series of looks,
// one a second, as the engine and the store would show them.
#include "cli/restart_watch.h"

#include <gtest/gtest.h>

#include "protocol/device_status.h"

namespace
{

constexpr RequestOutcome kWaiting = RequestOutcome::Waiting;
constexpr RequestOutcome kAnswered = RequestOutcome::Answered;
constexpr RequestOutcome kGivenUp = RequestOutcome::GivenUp;

struct scripted_look
{
    double seconds;
    RequestOutcome outcome;
    bool stored;
    uint32_t upTime;
    int status;
    RestartState expected;
    bool query = false; // a configuration query is wanted after this look
    RequestOutcome configQuery = RequestOutcome::Unknown;
};

void Play(const std::vector<scripted_look>& script)
{
    CRestartWatch watch;
    for (const scripted_look& step : script)
    {
        SCOPED_TRACE(testing::Message() << "look at " << step.seconds << " s");
        restart_look look;
        look.seconds = step.seconds;
        look.outcome = step.outcome;
        look.stored = step.stored;
        look.upTime = step.upTime;
        look.status = step.status;
        look.configQuery = step.configQuery;
        EXPECT_EQ(watch.Look(look), step.expected);
        EXPECT_EQ(watch.TakeConfigQuery(), step.query);
        EXPECT_FALSE(watch.TakeConfigQuery());
    }
}

constexpr int kOnline = kStatusOnline;
constexpr int kRestarting = kStatusRestarting;
constexpr RestartState kUnanswered = RestartState::Unanswered;
constexpr RestartState kSilent = RestartState::Answered;
constexpr RestartState kRestarted = RestartState::Restarted;
constexpr RestartState kBack = RestartState::Back;

} // namespace

TEST(RestartWatch, FoundAgainWhileStillManagedItIsAskedForItsConfigurationOnce)
{
    // Up 1000 s when told; silent for 20 s; heard again while the engine still manages it, so only
    // its heartbeats reach the store until it is asked.
    Play({
        {0.1, kWaiting, true, 1000, kOnline, kUnanswered},
        {1.1, kAnswered, true, 1000, kRestarting, kSilent},
        {2.1, kAnswered, true, 1000, kRestarting, kSilent},
        {22.1, kAnswered, true, 1000, kRestarting, kSilent},
        {24.1, kAnswered, true, 2, kRestarting, kRestarted, true},
        {25.1, kAnswered, true, 3, kRestarting, kRestarted, false, RequestOutcome::Waiting},
        {26.1, kAnswered, true, 4, kOnline, kBack, false, RequestOutcome::Answered},
        {27.1, kAnswered, true, 5, kRestarting, kBack},
    });
}

TEST(RestartWatch, AnUpgradedDeviceIsBackOnlyWhenItReportsAgainAfterItsRestart)
{
    // The success report is the answer; the device flashed and restarts. Its heartbeats after the
    // restart leave the row at Upgrade success, with the old version, until it is asked.
    constexpr int kSuccess = kStatusUpgradeSuccess;
    Play({
        {40.0, kAnswered, true, 900, kSuccess, kSilent},
        {41.0, kAnswered, true, 900, kSuccess, kSilent},
        {60.0, kAnswered, true, 900, kSuccess, kSilent},
        {63.0, kAnswered, true, 2, kSuccess, kRestarted, true},
        {64.0, kAnswered, true, 3, kSuccess, kRestarted, false, RequestOutcome::Waiting},
        {65.0, kAnswered, true, 4, kOnline, kBack, false, RequestOutcome::Answered},
    });
}

TEST(RestartWatch, LeftTheStoreAndReportedAgainItIsBackAtOnce)
{
    Play({
        {1.0, kAnswered, true, 50, kRestarting, kSilent},
        {35.0, kAnswered, false, 0, 0, kSilent},
        {36.0, kAnswered, false, 0, 0, kSilent},
        {56.0, kAnswered, true, 30, kOnline, kBack},
    });
}

TEST(RestartWatch, AQueryThatWasGivenUpIsAskedAgain)
{
    Play({
        {1.0, kAnswered, true, 500, kRestarting, kSilent},
        {24.0, kAnswered, true, 500, kRestarting, kSilent},
        {25.0, kAnswered, true, 2, kRestarting, kRestarted, true},
        {26.0, kAnswered, true, 3, kRestarting, kRestarted, false, RequestOutcome::Waiting},
        {33.0, kAnswered, true, 10, kRestarting, kRestarted, true, RequestOutcome::GivenUp},
        {34.0, kAnswered, true, 11, kRestarting, kRestarted, false, RequestOutcome::Waiting},
        {35.0, kAnswered, true, 12, kOnline, kBack, false, RequestOutcome::Answered},
    });
}

TEST(RestartWatch, ADeviceThatKeptRunningNeverCountsAsRestarted)
{
    // Answered but never restarted: a device that had just started (up 3 s when it answered), one
    // that lost its heartbeats and was stored anew, and one stored a while ago with a small up time
    // that no heartbeat has changed.
    Play({
        {1.0, kAnswered, true, 3, kRestarting, kSilent},
        {2.0, kAnswered, true, 4, kRestarting, kSilent},
        {11.0, kAnswered, true, 13, kRestarting, kSilent},
        {40.0, kAnswered, false, 0, 0, kSilent},
        {41.0, kAnswered, true, 43, kOnline, kSilent},
        {90.0, kAnswered, true, 92, kOnline, kSilent},
    });
    Play({
        {1.0, kAnswered, true, 2, kRestarting, kSilent},
        {30.0, kAnswered, true, 2, kRestarting, kSilent},
        {60.0, kAnswered, true, 2, kOnline, kSilent},
    });
}

TEST(RestartWatch, AReportFromBeforeTheSilenceIsNotTheReturn)
{
    // A configuration report that left just before the restart puts the row back to Online with
    // the old up time; only the heartbeat after the restart shows it back.
    Play({
        {1.0, kAnswered, true, 700, kRestarting, kSilent},
        {2.0, kAnswered, true, 701, kOnline, kSilent},
        {29.0, kAnswered, true, 701, kOnline, kSilent},
        {30.0, kAnswered, true, 4, kOnline, kBack},
    });
}

TEST(RestartWatch, UnansweredUntilGivenUp)
{
    Play({
        {0.1, kWaiting, true, 100, kOnline, kUnanswered},
        {4.1, kWaiting, true, 104, kOnline, kUnanswered},
        {8.1, kGivenUp, true, 108, kOnline, RestartState::NoAnswer},
        {9.1, kAnswered, true, 1, kOnline, RestartState::NoAnswer},
    });
}
