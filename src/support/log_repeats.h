// The lines a log wrote lately, so that a line repeated in a burst is counted instead of written.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CLogRepeats
{
public:
    using Clock = std::chrono::steady_clock;

    // A burst that ended: the place its line came from and how many repeats were not written.
    struct ended_burst
    {
        std::string location;
        int line;
        int level;
        uint64_t repeats;
    };

    // Whether the message from this place repeats one seen less than a second before (it is then
    // counted and must not be written). Bursts that have ended by now are added to ended.
    bool Repeat(const char* location, int line, int level, const std::string& message, Clock::time_point now,
                std::vector<ended_burst>& ended);

    // Every burst that still counts repeats, as if it ended now; the record is then empty.
    void TakeAll(std::vector<ended_burst>& ended);

    // Lines are remembered for this long after they were last seen.
    static constexpr Clock::duration kWindow = std::chrono::seconds(1);
    // A flood of different lines is written rather than remembered past this many.
    static constexpr size_t kTrackLimit = 4096;

private:
    struct key
    {
        const char* location;
        int line;
        int level;
        std::string message;

        bool operator==(const key& other) const = default;
    };
    struct key_hash
    {
        size_t operator()(const key& k) const;
    };
    struct seen
    {
        std::string location;
        Clock::time_point last;
        uint64_t repeats = 0;
    };

    void Sweep(Clock::time_point now, std::vector<ended_burst>& ended);

    std::unordered_map<key, seen, key_hash> m_seen;
    Clock::time_point m_lastSweep{};
};
