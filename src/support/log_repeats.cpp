/*
 * Remembers recently logged lines, keyed by location pointer, line, level and message, and counts
 * any repeat that arrives within kWindow of the previous one. Each burst that had repeats is
 * reported as an ended_burst once it lapses. Repeat answers for one line and, through a sweep run
 * at most every 250 ms, also collects bursts that lapsed elsewhere. TakeAll reports every burst
 * still counting and empties the record at once.
 */
#include "support/log_repeats.h"

#include <functional>

namespace
{

// Ended bursts are looked for at most this often, so a busy log does not walk its record per line.
constexpr std::chrono::milliseconds kSweepEvery{250};

} // namespace

size_t CLogRepeats::key_hash::operator()(const key& k) const
{
    size_t hash = std::hash<std::string>()(k.message);
    // The location is hashed by its address, which matches key's defaulted operator==: that
    // compares the pointer, not the text.
    hash ^= std::hash<const void*>()(k.location) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    hash ^= std::hash<int>()(k.line * 2 + k.level) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

bool CLogRepeats::Repeat(const char* location, int line, int level, const std::string& message, Clock::time_point now,
                         std::vector<ended_burst>& ended)
{
    // m_lastSweep starts at the clock's epoch and TakeAll resets it there, so the call after a
    // reset always sweeps.
    if (now - m_lastSweep >= kSweepEvery)
        Sweep(now, ended);
    key k{location, line, level, message};
    const auto found = m_seen.find(k);
    if (found != m_seen.end())
    {
        seen& entry = found->second;
        if (now - entry.last < kWindow)
        {
            entry.last = now;
            ++entry.repeats;
            return true;
        }
        // The burst ended unnoticed by a sweep: its summary goes before the line starts a new one.
        if (entry.repeats > 0)
            ended.push_back({entry.location, line, level, entry.repeats});
        entry.last = now;
        entry.repeats = 0;
        return false;
    }
    // Once kTrackLimit lines are remembered, a new line is not remembered, so it is written each
    // time it comes.
    if (m_seen.size() < kTrackLimit)
        m_seen.emplace(std::move(k), seen{location, now, 0});
    return false;
}

void CLogRepeats::Sweep(Clock::time_point now, std::vector<ended_burst>& ended)
{
    m_lastSweep = now;
    for (auto entry = m_seen.begin(); entry != m_seen.end();)
    {
        if (now - entry->second.last < kWindow)
        {
            ++entry;
            continue;
        }
        if (entry->second.repeats > 0)
            ended.push_back({entry->second.location, entry->first.line, entry->first.level, entry->second.repeats});
        // Lapsed entries leave the record whether or not they repeated, which keeps lookups small.
        entry = m_seen.erase(entry);
    }
}

void CLogRepeats::TakeAll(std::vector<ended_burst>& ended)
{
    for (const auto& [k, entry] : m_seen)
        if (entry.repeats > 0)
            ended.push_back({entry.location, k.line, k.level, entry.repeats});
    m_seen.clear();
    m_lastSweep = {};
}
