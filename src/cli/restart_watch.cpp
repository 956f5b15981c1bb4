#include "cli/restart_watch.h"

#include "protocol/device_status.h"

namespace
{

// The status the engine stores from the answer (for an upgrade: the success report, after which the
// device restarts), until the device reports its configuration again.
bool StatusFromTheAnswer(int status)
{
    return status == kStatusRestarting || status == kStatusResetting || status == kStatusUpgradeSuccess;
}

} // namespace

RestartState CRestartWatch::Look(const restart_look& look)
{
    // A row written since the previous look: it came back, or its up time moved.
    const bool written = look.stored && (!m_lastStored || look.upTime != m_lastUpTime);
    const double previous = m_lastLook;
    m_lastLook = look.seconds;
    m_lastStored = look.stored;
    if (look.stored)
        m_lastUpTime = look.upTime;

    switch (m_state)
    {
    case RestartState::Unanswered:
        if (look.outcome == RequestOutcome::GivenUp)
            m_state = RestartState::NoAnswer;
        else if (look.outcome == RequestOutcome::Answered)
        {
            m_state = RestartState::Answered;
            m_answeredAt = look.seconds;
        }
        return m_state;
    case RestartState::Answered:
        if (!written || look.upTime + kRestartMargin >= previous - m_answeredAt)
            return m_state;
        m_state = RestartState::Restarted;
        [[fallthrough]];
    case RestartState::Restarted:
        if (!look.stored)
            return m_state;
        if (!StatusFromTheAnswer(look.status))
        {
            m_state = RestartState::Back;
            m_queryWanted = false;
            return m_state;
        }
        if (m_queryAsked && look.configQuery == RequestOutcome::GivenUp)
            m_queryAsked = false;
        m_queryWanted = !m_queryAsked;
        return m_state;
    case RestartState::NoAnswer:
    case RestartState::Back:
        return m_state;
    }
    return m_state;
}

bool CRestartWatch::TakeConfigQuery()
{
    if (!m_queryWanted)
        return false;
    m_queryWanted = false;
    m_queryAsked = true;
    return true;
}
