/*
 * Builds the pieces the dissector tests share. It holds a table of configuration fields whose
 * offsets and sizes come from ap_config_info itself through offsetof and sizeof. From that table
 * it makes a record where each field's value is derived from its position, together with the text
 * tshark should show for it. It also builds datagrams in either direction. Dissect writes
 * datagrams to a new numbered capture in the fixture's temporary directory and reads the asked
 * fields back through tshark, adding the message, its type name and the expert and malformed
 * markers. LastCapture rebuilds that name from the same counter.
 */
#include "unit/contrib/dissector_file.h"

#include <cstring>

#include "common/pcap_writer.h"
#include "protocol/packet_head.h"

// clang-format off
#define CONFIG_FIELD(member, kind) \
    RecordField{#member, offsetof(ap_config_info, member), kind, sizeof(ap_config_info::member)}
// clang-format on

const std::vector<RecordField> kConfigFields = {
    CONFIG_FIELD(work_mode, Kind::U8),
    CONFIG_FIELD(mode_btn_status, Kind::U8),
    CONFIG_FIELD(ap_type, Kind::U16),
    CONFIG_FIELD(up_time, Kind::U32),
    CONFIG_FIELD(ip_mode, Kind::U8),
    CONFIG_FIELD(ip, Kind::Ip),
    CONFIG_FIELD(ip_mask, Kind::Ip),
    CONFIG_FIELD(ip_gateway, Kind::Ip),
    CONFIG_FIELD(ip_dns1, Kind::Ip),
    CONFIG_FIELD(ip_dns2, Kind::Ip),
    CONFIG_FIELD(ap_name, Kind::Text),
    CONFIG_FIELD(version, Kind::Text),
    CONFIG_FIELD(restart_en, Kind::U8),
    CONFIG_FIELD(restart_type, Kind::U8),
    CONFIG_FIELD(restart_time, Kind::U16),
    CONFIG_FIELD(rf_count, Kind::U8),
    CONFIG_FIELD(rf_en, Kind::U8),
    CONFIG_FIELD(rf_type, Kind::U8),
    CONFIG_FIELD(country_code, Kind::U8),
    CONFIG_FIELD(network_mode, Kind::U8),
    CONFIG_FIELD(bandwidth, Kind::U8),
    CONFIG_FIELD(channel, Kind::U8),
    CONFIG_FIELD(expand_channel, Kind::U8),
    CONFIG_FIELD(tx_power, Kind::U8),
    CONFIG_FIELD(tx_power_min, Kind::U8),
    CONFIG_FIELD(tx_power_max, Kind::U8),
    CONFIG_FIELD(ssid_rf_type, Kind::U8),
    CONFIG_FIELD(ssid_id, Kind::U8),
    CONFIG_FIELD(ssid_hide, Kind::U8),
    CONFIG_FIELD(ssid_mac, Kind::Mac),
    CONFIG_FIELD(ssid, Kind::Text),
    CONFIG_FIELD(secure_mode, Kind::U8),
    CONFIG_FIELD(wpapsk_auth_type, Kind::U8),
    CONFIG_FIELD(wpapsk_key_value, Kind::Text),
    CONFIG_FIELD(wpapsk_key_time, Kind::U32),
    CONFIG_FIELD(wep_auth_type, Kind::U8),
    CONFIG_FIELD(wep_key_index, Kind::U8),
    CONFIG_FIELD(wep_key_type0, Kind::U8),
    CONFIG_FIELD(wep_key_value0, Kind::Text),
    CONFIG_FIELD(wep_key_type1, Kind::U8),
    CONFIG_FIELD(wep_key_value1, Kind::Text),
    CONFIG_FIELD(wep_key_type2, Kind::U8),
    CONFIG_FIELD(wep_key_value2, Kind::Text),
    CONFIG_FIELD(wep_key_type3, Kind::U8),
    CONFIG_FIELD(wep_key_value3, Kind::Text),
    CONFIG_FIELD(wpa_radius_ip, Kind::Ip),
    CONFIG_FIELD(wpa_radius_port, Kind::U16),
    CONFIG_FIELD(wpa_auth_type, Kind::U8),
    CONFIG_FIELD(wpa_key, Kind::Text),
    CONFIG_FIELD(wpa_key_time, Kind::U32),
    CONFIG_FIELD(ssid_count, Kind::U8),
    CONFIG_FIELD(bridge_work_mode, Kind::U8),
    CONFIG_FIELD(bridge_mac, Kind::Mac),
    CONFIG_FIELD(bridge_channel, Kind::U8),
    CONFIG_FIELD(bridge_ssid, Kind::Text),
    CONFIG_FIELD(vlan_en, Kind::U8),
    CONFIG_FIELD(vlan_id, Kind::U16),
    CONFIG_FIELD(vlan_id_wlan, Kind::U16),
    CONFIG_FIELD(vlan_id_lan, Kind::U16),
    CONFIG_FIELD(bridge_transparent, Kind::U8),
    CONFIG_FIELD(tdmaEn, Kind::U8),
    CONFIG_FIELD(vlan_pvid, Kind::U16),
    CONFIG_FIELD(vlan_id_lan3, Kind::U16),
    CONFIG_FIELD(vlan_id_lan4, Kind::U16),
    CONFIG_FIELD(wl_dfs, Kind::U8),
};

// Low byte first, one byte per step: 1002 in two bytes becomes 0xEA, 0x03. Only sizes up to 4
// carry anything, as value has 32 bits.
void PutLe(uint8_t* at, uint32_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

NumberedRecord MakeNumberedRecord()
{
    NumberedRecord record;
    // Zeroes every byte the table does not name, so only table fields hold numbers.
    std::memset(&record.config, 0, sizeof(record.config));
    auto* bytes = reinterpret_cast<uint8_t*>(&record.config);
    // The table position is the number each field's value is built from.
    for (size_t index = 0; index < kConfigFields.size(); ++index)
    {
        const RecordField& field = kConfigFields[index];
        uint8_t* at = bytes + field.offset;
        const auto number = static_cast<uint32_t>(index);
        std::string shown;
        switch (field.kind)
        {
        case Kind::U8:
        case Kind::U16:
        case Kind::U32:
        {
            // work_mode (position 0) gets 10, ap_type (2) gets 1002 and up_time (3) gets 70003.
            // Values from 70000 up need more than 16 bits, so only all four bytes read back as the
            // shown number.
            const uint32_t value =
                field.kind == Kind::U8 ? 10 + number : (field.kind == Kind::U16 ? 1000 : 70000) + number;
            PutLe(at, value, field.size);
            shown = std::to_string(value);
            break;
        }
        case Kind::Ip:
        {
            // The third byte is the position: ip, at position 5, shows as 10.77.5.200.
            const Ipv4Bytes ip{10, 77, static_cast<uint8_t>(number), 200};
            std::memcpy(at, ip.data(), 4);
            shown = IpBytesToText(ip);
            break;
        }
        case Kind::Mac:
        {
            // The fifth byte is the position, so every MAC field differs.
            const MacBytes mac{0x02, 0xab, 0x00, 0x00, static_cast<uint8_t>(number), 0x09};
            std::memcpy(at, mac.data(), 6);
            shown = MacBytesToText(mac);
            break;
        }
        case Kind::Text:
        {
            // Multi-byte UTF-8 in every text: the dissector decodes them all as UTF-8.
            shown = "f" + std::to_string(number) + " 北区";
            // The last byte of a text field holds its length; the bytes before it hold the text.
            const size_t capacity = field.size - 1;
            // Copied without a terminator; the zeroed bytes after it stay zero.
            std::memcpy(at, shown.data(), shown.size());
            // The length counts bytes, not characters: "f10 北区" is 4 + 3 × 2 = 10.
            at[capacity] = static_cast<uint8_t>(shown.size());
            break;
        }
        }
        // Keyed by the bare field name, without the fieldmate. prefix.
        record.expected[field.name] = shown;
    }
    return record;
}

std::vector<std::string> ConfigFieldNames()
{
    std::vector<std::string> names;
    for (const RecordField& field : kConfigFields)
        names.push_back(std::string("fieldmate.") + field.name);
    return names;
}

// Device datagrams always leave from kRequestPort; only the port they go to varies with the
// message.
Datagram FromDevice(uint16_t msgType, std::span<const uint8_t> payload, uint16_t toPort)
{
    return {kDeviceIp, kRequestPort, kToolIp, toPort, *EncodeDevicePacket(kModel, msgType, kMac, payload)};
}

Datagram ToDevice(uint16_t msgType, std::span<const uint8_t> payload)
{
    return {kToolIp, kRequestPort, kRequestGroup, kRequestPort, *EncodePacket(msgType, kMacText, true, payload)};
}

std::vector<TsharkFrame> DissectorFile::Dissect(const std::vector<Datagram>& datagrams, std::vector<std::string> fields)
{
    // Counted up before use, so the first capture is capture-1 and each call writes a new file.
    const std::string capture = m_dir.Path() + "capture-" + std::to_string(++m_captures) + ".pcap";
    {
        CPcapWriter writer(capture);
        EXPECT_TRUE(writer.Valid());
        for (const Datagram& datagram : datagrams)
            EXPECT_TRUE(
                writer.AddUdp(datagram.fromIp, datagram.fromPort, datagram.toIp, datagram.toPort, datagram.bytes));
    }
    // Appended to the caller's list, which arrives as a copy.
    fields.insert(fields.end(), {"fieldmate.message", "fieldmate.msg_name", "_ws.expert.message", "_ws.malformed"});
    std::vector<TsharkFrame> frames = TsharkFields(capture, fields, &m_run);
    EXPECT_EQ(m_run.status, 0) << m_run.errors;
    EXPECT_EQ(m_run.errors, "");
    // One frame is expected back for each datagram written.
    EXPECT_EQ(frames.size(), datagrams.size()) << m_run.out;
    return frames;
}

std::string DissectorFile::LastCapture() const
{
    // Uses the counter without advancing it. Before any Dissect it names capture-0, which no call
    // writes.
    return m_dir.Path() + "capture-" + std::to_string(m_captures) + ".pcap";
}

void DissectorFile::ExpectClean(const TsharkFrame& frame)
{
    // Counts frames with any expert message. On failure it prints the message name together with
    // the first expert text.
    EXPECT_EQ(frame.count("_ws.expert.message"), 0u)
        << First(frame, "fieldmate.message") << ": " << First(frame, "_ws.expert.message");
}
