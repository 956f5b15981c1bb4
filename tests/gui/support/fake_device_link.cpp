/*
 * Stands in for the device link in GUI tests. Every call is recorded under one mutex, pending
 * devices come from a list the test sets, and each multicast send is kept with its payload and the
 * time of the call. A condition variable lets a test hold sends inside the call and wait until a
 * number of them have entered. This lets the test check what the page does while a send is still
 * under way. Every accessor returns a copy, so records can be read while other threads keep
 * calling.
 */
#include "support/fake_device_link.h"

#include <algorithm>
#include <chrono>

#include "protocol/address_text.h"
#include "protocol/message_types.h"

void CFakeDeviceLink::Record(const std::string& call)
{
    std::lock_guard guard(m_lock);
    m_calls.push_back(call);
}

void CFakeDeviceLink::GetPendingApList(std::vector<ap_info_stu>& rows, int maximum,
                                       std::optional<std::string_view> filter)
{
    std::lock_guard guard(m_lock);
    m_calls.push_back("GetPendingApList");
    // The arguments are kept before any filtering, so LastPendingMaximum and LastPendingFilter
    // report the request even when no rows come back.
    m_lastMaximum = maximum;
    m_lastFilter = filter ? std::optional<std::string>(std::string(*filter)) : std::nullopt;
    rows.clear();
    for (const ap_info_stu& row : m_pending)
    {
        // The maximum caps the rows returned; a maximum of 0 or less returns none.
        if (static_cast<int>(rows.size()) >= maximum)
            break;
        // The lambda dereferences filter, but it only runs after the check below has found a
        // filter present.
        const auto holds = [&](const std::string& text) { return text.find(*filter) != std::string::npos; };
        // A row passes when its IP text, MAC text or version holds the filter as a substring; for
        // example, filter "10.0" keeps 10.0.0.1. An empty filter keeps every row, because find of
        // an empty string returns 0.
        if (filter && !holds(IpBytesToText(row.config.ip)) && !holds(InfoMacText(row)) &&
            !holds(row.config.version.Str()))
            continue;
        rows.push_back(row);
    }
}

bool CFakeDeviceLink::SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                                          const std::string& mac, bool retransmit)
{
    // The time is taken before the lock, so it marks when the page called, not when a held send
    // was let through.
    const auto at = std::chrono::steady_clock::now();
    std::unique_lock guard(m_lock);
    // The entered count is raised and waiters are woken before the hold wait, so
    // WaitForSendsEntered also sees sends that are still held.
    ++m_entered;
    m_changed.notify_all();
    m_changed.wait(guard, [this] { return !m_hold; });
    const auto* bytes = static_cast<const uint8_t*>(payload);
    m_sent.push_back({ip, msgType, std::vector<uint8_t>(bytes, bytes + length), mac, retransmit, at});
    m_calls.push_back("SendPacketMutilcast");
    if (msgType == kMsgSearchAp)
        m_surveyComplete = false;
    return true;
}

bool CFakeDeviceLink::SurveyComplete()
{
    std::lock_guard guard(m_lock);
    return m_surveyComplete;
}

void CFakeDeviceLink::SetSurveyComplete(bool complete)
{
    std::lock_guard guard(m_lock);
    m_surveyComplete = complete;
}

void CFakeDeviceLink::UpdateManageApIp(const std::string& mac, const std::string& ip, const std::string& newIp)
{
    std::lock_guard guard(m_lock);
    m_ipUpdates.push_back({mac, ip, newIp});
    m_calls.push_back("UpdateManageApIp");
}

std::vector<std::array<std::string, 3>> CFakeDeviceLink::IpUpdates() const
{
    std::lock_guard guard(m_lock);
    return m_ipUpdates;
}

void CFakeDeviceLink::SetPending(std::vector<ap_info_stu> rows)
{
    std::lock_guard guard(m_lock);
    m_pending = std::move(rows);
}

std::vector<std::string> CFakeDeviceLink::Calls() const
{
    std::lock_guard guard(m_lock);
    return m_calls;
}

int CFakeDeviceLink::CallCount(const std::string& name) const
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), name));
}

std::vector<SentRequest> CFakeDeviceLink::Sent() const
{
    std::lock_guard guard(m_lock);
    return m_sent;
}

int CFakeDeviceLink::LastPendingMaximum() const
{
    std::lock_guard guard(m_lock);
    return m_lastMaximum;
}

std::optional<std::string> CFakeDeviceLink::LastPendingFilter() const
{
    std::lock_guard guard(m_lock);
    return m_lastFilter;
}

void CFakeDeviceLink::ClearRecords()
{
    std::lock_guard guard(m_lock);
    m_calls.clear();
    m_sent.clear();
    m_ipUpdates.clear();
    // Resets the last-call arguments to their start values and zeroes the entered count. Pending
    // rows, the hold and the survey flag are kept.
    m_lastMaximum = -1;
    m_lastFilter.reset();
    m_entered = 0;
}

void CFakeDeviceLink::HoldSends(bool hold)
{
    std::lock_guard guard(m_lock);
    m_hold = hold;
    // Waking every waiter lets held sends continue as soon as the hold is false.
    m_changed.notify_all();
}

bool CFakeDeviceLink::WaitForSendsEntered(int count)
{
    std::unique_lock guard(m_lock);
    // The entered count is reset only by ClearRecords, so count is a running total since then, not
    // a number of new sends.
    return m_changed.wait_for(guard, std::chrono::seconds(5), [&] { return m_entered >= count; });
}
