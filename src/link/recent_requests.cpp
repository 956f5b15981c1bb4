/*
 * Keeps, per device MAC and message type, the time of the latest send, and checks incoming
 * datagrams against those times under one mutex. NoteSent records only types that expect an answer
 * and prunes once the map reaches a threshold that grows with its size. Answers compares the age
 * of the matching send with the answer window, or with kUpgradeReportWindow for upgrade reports.
 * The survey state is a single MAC and table generation, replaced by each NoteSurvey.
 */
#include "link/recent_requests.h"

#include <algorithm>

#include "protocol/message_types.h"

void CRecentRequests::SetAnswerWindow(Clock::duration window)
{
    std::lock_guard guard(m_lock);
    m_answerWindow = window;
}

bool CRecentRequests::ExpectsAnswer(uint16_t msgType)
{
    return msgType != kMsgDiscover && msgType != kMsgHeartbeat && msgType != kMsgRelease;
}

void CRecentRequests::NoteSent(const std::string& mac, uint16_t msgType, Clock::time_point now)
{
    if (!ExpectsAnswer(msgType))
        return;
    std::lock_guard guard(m_lock);
    m_sent[{mac, msgType}] = now;
    if (m_sent.size() >= m_pruneAt)
        Prune(now);
}

bool CRecentRequests::Answers(const std::string& mac, uint16_t msgType, Clock::time_point now) const
{
    // An upgrade report is matched against the two requests that lead to it, never against an
    // upgrade report sent to the device.
    if (msgType == kMsgUpgradeReport)
        return SentWithin(mac, kMsgUpgradeRequest, kUpgradeReportWindow, now) ||
               SentWithin(mac, kMsgUpgradeStart, kUpgradeReportWindow, now);
    if (!ExpectsAnswer(msgType))
        return false;
    // The window is copied under the lock, which is released before SentWithin takes m_lock again;
    // std::mutex is not recursive.
    Clock::duration window;
    {
        std::lock_guard guard(m_lock);
        window = m_answerWindow;
    }
    return SentWithin(mac, msgType, window, now);
}

void CRecentRequests::NoteSurvey(const std::string& mac, uint64_t tableGeneration)
{
    std::lock_guard guard(m_lock);
    m_surveyMac = mac;
    m_surveyGeneration = tableGeneration;
    m_surveyOpen = true;
}

bool CRecentRequests::AnswersSurvey(const std::string& mac, uint64_t tableGeneration) const
{
    std::lock_guard guard(m_lock);
    return m_surveyOpen && m_surveyMac == mac && m_surveyGeneration == tableGeneration;
}

bool CRecentRequests::SentWithin(const std::string& mac, uint16_t msgType, Clock::duration window,
                                 Clock::time_point now) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_sent.find({mac, msgType});
    // The bound is inclusive: with an 11 s window, a send at t is still answered by a reply
    // arriving at exactly t + 11 s.
    return found != m_sent.end() && now - found->second <= window;
}

void CRecentRequests::Prune(Clock::time_point now)
{
    // Entries live as long as the longer window, so an upgrade request stays matchable for ten
    // minutes even with an 11 s answer window.
    const Clock::duration keep = std::max(m_answerWindow, kUpgradeReportWindow);
    std::erase_if(m_sent, [&](const auto& entry) { return now - entry.second > keep; });
    // The next prune when the record has doubled, so its cost stays proportional to what it holds.
    m_pruneAt = std::max<size_t>(64, m_sent.size() * 2);
}
