// The requests the tool sent lately, per device MAC and message type, and the device asked for the
// last site survey: the engine's one record of what a device may answer. A reply from a device
// changes the engine's table or the store only when it answers a request of this record. Its lock is
// taken inside the local IP list lock and the retransmission mutex, and takes nothing itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class CRecentRequests
{
public:
    using Clock = std::chrono::steady_clock;

    // An upgrade report comes when the device has fetched the firmware or flashed it, minutes after
    // the request (the upgrade dialog waits up to 120 s per batch, then 130 s for the flashing).
    static constexpr Clock::duration kUpgradeReportWindow = std::chrono::minutes(10);

    // How long after the latest send of a request its answer counts.
    void SetAnswerWindow(Clock::duration window);

    // Whether the tool waits for an answer to this message type at all (not to a discover
    // acknowledge, heartbeat acknowledge or release).
    static bool ExpectsAnswer(uint16_t msgType);

    // A request that left for the device; every send counts, resends too.
    void NoteSent(const std::string& mac, uint16_t msgType, Clock::time_point now);

    // Whether a datagram of this type from the device answers a request: one of the same type sent to
    // it within the answer window, or, for an upgrade report, an upgrade request or upgrade start sent
    // to it within kUpgradeReportWindow.
    bool Answers(const std::string& mac, uint16_t msgType, Clock::time_point now) const;

    // A site survey request left for the device while the survey table was in this generation (the
    // count of its clears). Its reports count until the table is cleared or another survey starts.
    void NoteSurvey(const std::string& mac, uint64_t tableGeneration);
    bool AnswersSurvey(const std::string& mac, uint64_t tableGeneration) const;

private:
    bool SentWithin(const std::string& mac, uint16_t msgType, Clock::duration window, Clock::time_point now) const;
    // Drops what no answer can match any more, so the record stays as small as the requests of the
    // last few minutes. Under m_lock.
    void Prune(Clock::time_point now);

    mutable std::mutex m_lock;
    Clock::duration m_answerWindow = std::chrono::seconds(11);
    std::map<std::pair<std::string, uint16_t>, Clock::time_point> m_sent;
    size_t m_pruneAt = 64;
    std::string m_surveyMac;
    uint64_t m_surveyGeneration = 0;
    bool m_surveyOpen = false;
};
