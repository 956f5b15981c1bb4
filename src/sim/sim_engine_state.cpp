// The simulator's outside views: the JSON state file and the control socket.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "protocol/model_table.h"
#include "sim/sim_engine.h"

namespace
{

// Delay in seconds before MarkChanged's write, so a burst of changes ends in a single write.
constexpr double kStateWriteDelay = 0.5;

// Returns the table's label for a model code, or an empty string for a code the table lacks.
std::string ModelName(uint16_t code)
{
    for (const ModelEntry& entry : ModelTable())
        if (entry.code == code)
            return std::string(entry.label);
    return "";
}

std::string Ip(const uint8_t (&bytes)[4])
{
    return IpBytesToText(std::span<const uint8_t, 4>(bytes, 4));
}

// Sixteen lowercase hex digits with leading zeros. The 17-byte buffer leaves room for the
// terminating NUL.
std::string ChecksumText(uint64_t checksum)
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(checksum));
    return text;
}

// Writes two lowercase hex digits per byte, high nibble first. For example, bytes 0x02 0xaf give
// "02af".
std::string Hex(std::span<const uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

} // namespace

// Every change marks the state dirty. If a state file is set and no write is pending, a write is
// scheduled kStateWriteDelay ahead. Changes during the wait only set the flag and are included in
// that single write.
void CSimEngine::MarkChanged()
{
    m_stateDirty = true;
    if (m_options.stateFile.empty() || m_stateWriteScheduled)
        return;
    m_stateWriteScheduled = true;
    m_timers.Add(Now() + kStateWriteDelay,
                 [this]
                 {
                     // The flag is cleared before writing, so a change made afterwards schedules a
                     // fresh write.
                     m_stateWriteScheduled = false;
                     WriteState();
                 });
}

// Writes nothing when no state file is set or nothing changed since the last write.
void CSimEngine::WriteState()
{
    if (m_options.stateFile.empty() || !m_stateDirty)
        return;
    m_stateDirty = false;
    const double now = Now();
    nlohmann::json devices = nlohmann::json::array();
    for (const CSimDevice& device : m_devices)
    {
        const ap_config_info& config = device.Config();
        nlohmann::json tools = nlohmann::json::array();
        for (const SimTool& tool : device.Tools())
            tools.push_back(IpBytesToText(tool.ip));
        nlohmann::json requests = nlohmann::json::object();
        // Only message types received at least once appear, keyed by their number as text, for
        // example {"7": 2}.
        for (size_t type = 0; type < std::size(device.requestCounts); ++type)
            if (device.requestCounts[type] != 0)
                requests[std::to_string(type)] = device.requestCounts[type];
        devices.push_back({
            {"mac", device.MacText()},
            {"ip", IpBytesToText(device.Ip())},
            {"mask", Ip(config.ip_mask)},
            {"gateway", Ip(config.ip_gateway)},
            {"type", device.Model()},
            {"model", ModelName(device.Model())},
            {"name", config.ap_name.Str()},
            {"version", config.version.Str()},
            {"work_mode", config.work_mode},
            {"ssid", config.ssid.Str()},
            {"channel", config.channel},
            {"security", config.secure_mode},
            {"tx_power", config.tx_power},
            {"up_time", device.UpTime(now)},
            {"bridge_transparent", config.bridge_transparent},
            {"tdma", config.tdmaEn},
            {"vlan_en", config.vlan_en},
            {"vlan_id", uint16_t{config.vlan_id}},
            {"vlan_id_wlan", uint16_t{config.vlan_id_wlan}},
            {"vlan_id_lan", uint16_t{config.vlan_id_lan}},
            {"vlan_pvid", uint16_t{config.vlan_pvid}},
            {"vlan_id_lan3", uint16_t{config.vlan_id_lan3}},
            {"vlan_id_lan4", uint16_t{config.vlan_id_lan4}},
            {"restart_en", config.restart_en},
            {"restart_type", config.restart_type},
            {"restart_time", uint16_t{config.restart_time}},
            {"state", device.muted         ? "muted"
                      : device.Silent(now) ? "rebooting"
                                           : "running"},
            {"tools", tools},
            {"requests", requests},
            {"image",
             {{"fetches", device.fetches},
              {"file", device.fetchedFile},
              {"bytes", device.fetchedBytes},
              {"fnv1a64", ChecksumText(device.fetchedChecksum)}}},
            // The configuration report the device would send now, byte for byte.
            {"config", Hex(RecordBytes(device.ConfigReport(now)))},
        });
    }
    // The JSON is written to a side file and then renamed over the state file. A reader therefore
    // sees either the old content or the new content whole.
    const std::string temporary = m_options.stateFile + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        // Texts as the device holds them; bytes that are not UTF-8 are replaced rather than refused.
        file << devices.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        // If the stream fails, the rename is skipped and the state file keeps its previous
        // content.
        if (!file)
            return;
    }
    std::rename(temporary.c_str(), m_options.stateFile.c_str());
}

// Serves pending connections on the control socket one after another until accept returns an
// error. From each it reads one line, answers it and closes the connection.
void CSimEngine::AcceptControl()
{
    while (true)
    {
        const int client = accept4(m_controlSocket.Get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // A command is one short line sent at once; a client that dawdles gets a second.
        timeval limit{1, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        std::string line;
        char buffer[512];
        // Reads until a newline arrives, the peer closes, the one-second timeout passes or 4096
        // bytes have come in. Everything from the first newline on is dropped below.
        while (line.find('\n') == std::string::npos && line.size() < 4096)
        {
            const ssize_t received = recv(client, buffer, sizeof(buffer), 0);
            if (received <= 0)
                break;
            line.append(buffer, static_cast<size_t>(received));
        }
        line = line.substr(0, line.find('\n'));
        const std::string reply = Command(line) + "\n";
        [[maybe_unused]] const ssize_t ignored = send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
    }
}

// The verb is the text before the first space, and the argument is everything after that space.
std::string CSimEngine::Command(const std::string& line)
{
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    if (verb == "dump")
    {
        // Sets the dirty flag so the write happens even if nothing changed.
        m_stateDirty = true;
        WriteState();
        return "ok";
    }
    if (verb == "mute" || verb == "unmute")
    {
        const bool mute = verb == "mute";
        // "all" switches every device. Any other argument must match a device's MAC text as
        // m_byMac holds it, and a missing argument finds no device.
        if (argument == "all")
        {
            for (CSimDevice& device : m_devices)
                device.muted = mute;
        }
        else
        {
            const auto found = m_byMac.find(argument);
            if (found == m_byMac.end())
                return "error: no device " + argument;
            m_devices[found->second].muted = mute;
        }
        MarkChanged();
        return "ok";
    }
    return "error: unknown command " + line;
}
