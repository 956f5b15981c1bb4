// Whether a device told to reboot or restore (or one that reported a successful upgrade, which
// restarts it) has come back: it answered the request, started again
// after its silence, and reported its configuration anew. The watch is fed what the engine and the
// store show at each look and keeps what it needs of the looks before.
//
// A restart shows in the device's up time. Up time only grows while a device runs, and the store
// takes a new value from every heartbeat and configuration report. A value written after the
// previous look, while the device kept running, is at least the time since the answer up to that
// look; a device that started again after the answer reports less, by about its silence. So a new
// value below (previous look - answer) by more than a margin shows the restart. A value that did not
// change between two looks may be old and proves nothing.
//
// A device heard again while still stored as Restarting, Resetting or Upgrade success has not reported its
// configuration since (it was found while the engine still managed it, so only its heartbeats came):
// the watch asks for one configuration query, as the engine does after a change.
#pragma once

#include <cstdint>

#include "link/retransmission_list.h"

// Seconds a restarted device's up time must stay below the time since its answer.
constexpr double kRestartMargin = 3.0;

struct restart_look
{
    double seconds = 0;                                   // since the request was sent
    RequestOutcome outcome = RequestOutcome::Unknown;     // of the reboot or restore request
    RequestOutcome configQuery = RequestOutcome::Unknown; // of the last configuration query
    bool stored = false;                                  // the device has a row in the store
    uint32_t upTime = 0;                                  // the row's
    int status = 0;                                       // the row's
};

enum class RestartState
{
    Unanswered, // the request is still being retransmitted
    NoAnswer,   // its retransmissions were given up
    Answered,   // answered; not heard since its restart
    Restarted,  // heard after its restart, but its configuration is not reported anew yet
    Back,       // found again after its silence
};

class CRestartWatch
{
public:
    // One look; the state it leads to. NoAnswer and Back are final.
    RestartState Look(const restart_look& look);

    RestartState State() const { return m_state; }
    // Seconds from the send to the look that saw the answer; negative before it.
    double AnsweredAt() const { return m_answeredAt; }
    // The device should be asked for its configuration now; true once per query that was not given up.
    bool TakeConfigQuery();

private:
    RestartState m_state = RestartState::Unanswered;
    double m_answeredAt = -1;
    double m_lastLook = 0;
    bool m_lastStored = false;
    uint32_t m_lastUpTime = 0;
    bool m_queryWanted = false;
    bool m_queryAsked = false;
};
