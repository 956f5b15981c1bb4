/*
 * Holds resendable requests in insertion order and, beside them, the outcome of ended requests per
 * MAC and type, all under m_lock, so resend runs while the list is locked. Adding clears the
 * pair's outcome, deleting marks it Answered, Pass marks exhausted entries GivenUp unless an
 * outcome is already recorded, and Withdraw removes an entry without touching outcomes. Outcome
 * reports Waiting while any entry of the pair is listed, else the recorded outcome or Unknown.
 */
#include "link/retransmission_list.h"

#include <algorithm>

#include "support/log.h"

void CRetransmissionList::AddManageApRetransmission(const std::string& ip, std::span<const uint8_t> payload,
                                                    uint16_t msgType, const std::string& mac, int32_t remaining)
{
    std::lock_guard guard(m_lock);
    m_entries.push_back({remaining, ip, msgType, std::vector<uint8_t>(payload.begin(), payload.end()), mac});
    // Without this erase, Outcome would report the previous request's result once the new one
    // leaves the list.
    m_ended.erase({mac, msgType});
}

void CRetransmissionList::DeleteManageApRetransmission(const std::string& ip, uint16_t msgType, const std::string& mac)
{
    std::lock_guard guard(m_lock);
    // Only the first, oldest match is removed, so a request listed twice keeps its later copy.
    const auto match = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const retransmission_info& entry)
                                    { return entry.ip == ip && entry.msg_type == msgType && entry.mac == mac; });
    if (match == m_entries.end())
        return;
    m_entries.erase(match);
    // Answered overwrites any earlier outcome; a delete that matches no entry records nothing.
    m_ended[{mac, msgType}] = RequestOutcome::Answered;
}

void CRetransmissionList::WithdrawManageApRetransmission(const std::string& ip, uint16_t msgType,
                                                         const std::string& mac)
{
    std::lock_guard guard(m_lock);
    // Searching from the back takes the newest match, the entry just added;
    // std::next(match).base() is the forward iterator of that same element.
    const auto match = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [&](const retransmission_info& entry)
                                    { return entry.ip == ip && entry.msg_type == msgType && entry.mac == mac; });
    if (match != m_entries.rend())
        m_entries.erase(std::next(match).base());
}

void CRetransmissionList::Pass(const std::function<void(const retransmission_info&)>& resend)
{
    std::lock_guard guard(m_lock);
    for (auto entry = m_entries.begin(); entry != m_entries.end();)
    {
        // An entry added with remaining 2 is resent on two passes, going to 1 and then 0, and
        // removed unsent on the third; one added with 0 or less is removed on the first pass
        // without any resend.
        if (entry->remaining <= 0)
        {
            const std::string identity =
                "ip:" + entry->ip + ", mac:" + entry->mac + ", msg_type:" + std::to_string(entry->msg_type);
            LOG_INFO("Retransmission times exceeded:%s", identity.c_str());
            // try_emplace keeps an outcome already recorded for the pair, such as Answered from an
            // earlier copy.
            m_ended.try_emplace({entry->mac, entry->msg_type}, RequestOutcome::GivenUp);
            entry = m_entries.erase(entry);
            continue;
        }
        --entry->remaining;
        LOG_INFO("retransmission count:%d", int{entry->remaining});
        resend(*entry);
        ++entry;
    }
}

std::vector<retransmission_info> CRetransmissionList::Entries() const
{
    std::lock_guard guard(m_lock);
    // A copy taken under the lock, so callers can read it while passes go on.
    return m_entries;
}

RequestOutcome CRetransmissionList::Outcome(const std::string& mac, uint16_t msgType) const
{
    std::lock_guard guard(m_lock);
    // Waiting takes precedence over any recorded outcome while one entry of the pair remains.
    const bool waiting =
        std::any_of(m_entries.begin(), m_entries.end(),
                    [&](const retransmission_info& entry) { return entry.mac == mac && entry.msg_type == msgType; });
    if (waiting)
        return RequestOutcome::Waiting;
    const auto ended = m_ended.find({mac, msgType});
    return ended == m_ended.end() ? RequestOutcome::Unknown : ended->second;
}
