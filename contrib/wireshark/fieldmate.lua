-- Wireshark dissector for the device protocol Fieldmate speaks: UDP 9785-9788, a 16-byte header and a
-- payload whose layout depends on the message type and on who sent it.
--
-- Load it with `wireshark -X lua_script:fieldmate.lua` (or tshark), or copy it to
-- ~/.local/lib/wireshark/plugins/. Every field sits under "fieldmate."; a field of the configuration
-- record keeps its name wherever a request reuses it (fieldmate.ap_name in a name request and in a
-- configuration report), so one filter finds both.

local proto = Proto("fieldmate", "Fieldmate device protocol")

local HEAD_SIZE = 16
local MAX_DATAGRAM = 1472
local MAGIC = 0x1988
local REQUEST_GROUP = "239.255.255.250"

local PORT_DISCOVER_REPORT = 9785
local PORT_DISCOVER_BROADCAST = 9786
local PORT_REQUEST = 9787 -- also where devices send heartbeats
local PORT_REPLY = 9788

-- Value tables

local MSG_NAMES = {
    [1] = "discover",
    [2] = "configuration query",
    [3] = "KAVRO_APIpSetRequest",
    [4] = "wireless settings",
    [5] = "scheduled reboot",
    [6] = "KAVRO_APSearchApRequest",
    [7] = "KAVRO_APBridgeSetRequest",
    [8] = "device name",
    [9] = "reboot",
    [10] = "restore",
    [11] = "upgrade request",
    [12] = "upgrade report",
    [13] = "VLAN",
    [15] = "heartbeat",
    [16] = "upgrade start",
    [17] = "release",
    [18] = "KAVRO_APTransparentBridgeRequest",
    [19] = "KAVRO_APTdMaenRequest",
}

local MODELS = {
    [1] = "KV-C2410", [2] = "KV-C2420", [3] = "KV-C2430", [4] = "KV-C2440", [5] = "KV-C2450",
    [6] = "KV-C2460", [7] = "KV-C2470", [8] = "KV-C2480", [9] = "KV-C2490", [10] = "KV-C2500",
    [11] = "KV-C2510", [12] = "KV-C2520", [13] = "KV-C2530", [14] = "KV-C2540", [15] = "KV-C2550",
    [16] = "KV-C2560", [17] = "KV-C2570", [18] = "KV-C2580",
    [257] = "KV-A5010", [258] = "KV-A5020", [259] = "KV-A5030", [260] = "KV-A5040", [261] = "KV-A5050",
    [262] = "KV-A5060", [263] = "KV-A5070", [264] = "KV-A5080", [265] = "KV-A5090", [266] = "KV-A5100",
    [267] = "KV-A5110", [268] = "KV-A5120", [269] = "KV-A5130", [270] = "KV-A5140", [271] = "KV-A5150",
    [272] = "KV-A5160", [273] = "KV-A5170", [274] = "KV-A5180", [275] = "KV-A5190", [276] = "KV-A5200",
    [277] = "KV-A5210", [278] = "KV-A5220",
}

local WORK_MODES = {
    [1] = "AP", [2] = "Station", [3] = "Universal Repeater", [4] = "Repeater", [5] = "P2MP", [6] = "WISP",
    [7] = "Router",
}

local SECURITY = {
    [0] = "Disable", [1] = "WEP", [2] = "WPA_PSK", [3] = "WPA2_PSK", [4] = "WPAWPA2_PSK", [5] = "WPA", [6] = "WPA2",
}

local COUNTRIES = {
    "CN", "US", "GB", "ES", "IT", "FR", "DE", "NL", "CZ", "PL", "EE", "RU", "TR", "SE", "CH", "DK", "BE", "BG",
    "AM", "FI", "SI", "SK", "RO", "PT", "AT", "GR", "CA", "MX", "BR", "AR", "CL", "CO", "PE", "LV", "IN", "ID",
    "PH", "VN", "TH", "KR", "HK", "TW", "MY", "NZ", "AU", "PK", "AE", "IQ", "SA", "ZA", "EG", "MA", "IL", "BD",
    "IR", "NP", "UA", "VE", "HU", "AUT", "CHL", "Test",
}

-- The same network mode code means another mode on the other band.
local NETWORK_MODES_24 = { [0] = "11b/g", [1] = "11b", [2] = "11g", [4] = "11b/g/n" }
local NETWORK_MODES_5 = { [0] = "11a", [1] = "11a/n", [2] = "11ac", [3] = "11n" }

local BANDWIDTHS = {
    [0] = "20MHz", [1] = "40MHz", [2] = "Auto", [3] = "80MHz", [4] = "10MHz", [5] = "30MHz", [6] = "50MHz",
    [7] = "60MHz",
}

local PSK_CIPHERS = { [0] = "AES", [1] = "TKIP", [2] = "TKIP and AES" }
local RADIUS_CIPHERS = { [0] = "AES", [1] = "TKIP", [2] = "AES/TKIP" }
local WEP_AUTH = { [0] = "Open", [1] = "Share" }
local WEP_KEY_TYPES = { [0] = "ASCII", [1] = "Hex" }
local ON_OFF = { [0] = "off", [1] = "on" }

-- Fields

local pf = {}
local function field(key, constructor, name, ...)
    pf[key] = constructor("fieldmate." .. key, name, ...)
end

field("magic", ProtoField.uint16, "Magic", base.HEX)
field("device_type", ProtoField.uint16, "Device type", base.DEC)
field("msg_type", ProtoField.uint16, "Message type", base.DEC)
field("addressed", ProtoField.uint8, "Addressed flag", base.DEC)
field("reserved", ProtoField.uint8, "Reserved", base.HEX)
field("mac", ProtoField.ether, "MAC")
field("payload_len", ProtoField.uint16, "Payload length", base.DEC)
field("msg_name", ProtoField.string, "Message type name")
field("message", ProtoField.string, "Message")
field("direction", ProtoField.string, "Direction")
field("model", ProtoField.string, "Model")
field("text_length", ProtoField.uint8, "Length", base.DEC)
field("unread", ProtoField.bytes, "Not read")
field("data", ProtoField.bytes, "Payload")
field("trailing", ProtoField.bytes, "Bytes past the payload length")

-- The configuration record's fields, which the discover report, the heartbeat and the requests share.
local function u8(key, name) field(key, ProtoField.uint8, name, base.DEC) end
local function u16(key, name) field(key, ProtoField.uint16, name, base.DEC) end
local function u32(key, name) field(key, ProtoField.uint32, name, base.DEC) end
local function ip(key, name) field(key, ProtoField.ipv4, name) end
local function mac(key, name) field(key, ProtoField.ether, name) end
local function text(key, name) field(key, ProtoField.string, name, base.UNICODE) end

u8("work_mode", "Work mode")
u8("mode_btn_status", "Mode switch position")
u16("ap_type", "Device type")
u32("up_time", "Up time (s)")
u8("ip_mode", "IP mode")
ip("ip", "IP address")
ip("ip_mask", "Subnet mask")
ip("ip_gateway", "Gateway")
ip("ip_dns1", "Primary DNS")
ip("ip_dns2", "Secondary DNS")
u8("ip_apply", "Apply flag")
text("ap_name", "Device name")
text("version", "Firmware version")
u8("restart_en", "Scheduled reboot")
u8("restart_type", "Reboot days")
u16("restart_time", "Reboot time (minutes after midnight)")
u8("rf_count", "Radio count")
u8("rf_en", "Radio enabled")
u8("rf_type", "Radio band")
u8("country_code", "Country")
u8("network_mode", "Network mode")
u8("bandwidth", "Bandwidth")
u8("channel", "Channel")
u8("expand_channel", "Extension channel")
u8("tx_power", "Transmit power")
u8("tx_power_min", "Transmit power minimum")
u8("tx_power_max", "Transmit power maximum")
u8("ssid_rf_type", "SSID radio band")
u8("ssid_id", "SSID index")
u8("ssid_hide", "SSID hidden")
mac("ssid_mac", "SSID MAC")
text("ssid", "SSID")
u8("secure_mode", "Security mode")
u8("wpapsk_auth_type", "PSK cipher")
text("wpapsk_key_value", "PSK key")
u32("wpapsk_key_time", "PSK key update interval")
u8("wep_auth_type", "WEP authentication")
u8("wep_key_index", "WEP default key index")
for k = 0, 3 do
    u8("wep_key_type" .. k, "WEP key " .. (k + 1) .. " format")
    text("wep_key_value" .. k, "WEP key " .. (k + 1))
end
ip("wpa_radius_ip", "RADIUS server")
u16("wpa_radius_port", "RADIUS port")
u8("wpa_auth_type", "RADIUS cipher")
text("wpa_key", "RADIUS key")
u32("wpa_key_time", "RADIUS key update interval")
u8("ssid_count", "SSID count")
u8("bridge_work_mode", "Bridge work mode")
mac("bridge_mac", "Bridge access point MAC")
u8("bridge_channel", "Bridge channel")
text("bridge_ssid", "Bridge SSID")
u8("vlan_en", "VLAN")
u16("vlan_id", "Management VLAN")
u16("vlan_id_wlan", "Wireless VLAN")
u16("vlan_id_lan", "LAN port 2 VLAN")
u8("vlan_apply_with_ip", "Apply with the IP settings")
u8("bridge_transparent", "Transparent bridge")
u8("tdmaEn", "Slotra (TDMA)")
u16("vlan_pvid", "PVID")
u16("vlan_id_lan3", "LAN port 3 VLAN")
u16("vlan_id_lan4", "LAN port 4 VLAN")
u8("wl_dfs", "DFS")

local DAYS = { "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday" }
for i, day in ipairs(DAYS) do
    pf["day_" .. day] = ProtoField.bool("fieldmate.restart_type." .. day, day:sub(1, 1):upper() .. day:sub(2), 8,
        nil, bit32.lshift(1, i))
end

-- Survey report and its entries.
u8("survey.packet_count", "Datagrams in the survey")
u8("survey.packet_id", "Datagram index")
u8("survey.icount", "Entries")
mac("survey.mac", "Access point MAC")
field("survey.signal", ProtoField.int8, "Signal (dBm)", base.DEC)
u8("survey.channel", "Channel")
u8("survey.secure_mode", "Security mode")
text("survey.ssid", "SSID")
u8("survey.exchannel", "Extension channel")
u8("survey.bandwidth", "Bandwidth")

-- Upgrade order.
text("upgrade.file_name", "Firmware file name")
field("upgrade.reserved", ProtoField.bytes, "Reserved")
u32("upgrade.file_size", "Firmware file size")

-- Bridge request bytes the configuration record has no field for.
u8("bridge.reserved", "Reserved")
u8("bridge.unassigned", "Not assigned")
u8("bridge.padding", "Padding")

u8("result", "Result")

local fields = {}
for _, f in pairs(pf) do
    fields[#fields + 1] = f
end
proto.fields = fields

local ef = {
    too_short = ProtoExpert.new("fieldmate.malformed.too_short", "Datagram shorter than the 16-byte header",
        expert.group.MALFORMED, expert.severity.ERROR),
    too_long = ProtoExpert.new("fieldmate.malformed.too_long", "Datagram longer than 1472 bytes",
        expert.group.MALFORMED, expert.severity.ERROR),
    magic = ProtoExpert.new("fieldmate.malformed.magic", "Wrong magic", expert.group.MALFORMED,
        expert.severity.ERROR),
    length = ProtoExpert.new("fieldmate.malformed.length", "Payload length beyond the datagram",
        expert.group.MALFORMED, expert.severity.ERROR),
    cut_short = ProtoExpert.new("fieldmate.malformed.cut_short", "Record cut short", expert.group.MALFORMED,
        expert.severity.ERROR),
    text_length = ProtoExpert.new("fieldmate.malformed.text_length", "Text length beyond its field",
        expert.group.MALFORMED, expert.severity.WARN),
    entries = ProtoExpert.new("fieldmate.malformed.entries", "More survey entries than a datagram holds",
        expert.group.MALFORMED, expert.severity.WARN),
    size = ProtoExpert.new("fieldmate.size", "Payload of an unexpected size", expert.group.PROTOCOL,
        expert.severity.WARN),
    trailing = ProtoExpert.new("fieldmate.trailing", "Bytes past the payload length", expert.group.PROTOCOL,
        expert.severity.NOTE),
    unknown_type = ProtoExpert.new("fieldmate.unknown_type", "Message type the tool neither sends nor handles",
        expert.group.PROTOCOL, expert.severity.WARN),
    wrong_port = ProtoExpert.new("fieldmate.wrong_port", "Message type the receiving port does not take",
        expert.group.PROTOCOL, expert.severity.WARN),
}
proto.experts = { ef.too_short, ef.too_long, ef.magic, ef.length, ef.cut_short, ef.text_length, ef.entries,
    ef.size, ef.trailing, ef.unknown_type, ef.wrong_port }

-- Record layouts
-- Each entry: offset, kind, field key, size (kinds u8, u16, u32 little-endian, i8, ip, mac, bytes, and
-- text: size bytes followed by a length byte), and an optional note(value, ctx) appended to the item.

local function lookup(table_)
    return function(value) return table_[value] end
end

local function channel_note(value)
    if value == 0 then return "Auto" end
end

local function up_time_note(value)
    local days = math.floor(value / 86400)
    local rest = value % 86400
    return string.format("%dd %02d:%02d:%02d", days, math.floor(rest / 3600), math.floor(rest % 3600 / 60), rest % 60)
end

local function minutes_note(value)
    return string.format("%02d:%02d", math.floor(value / 60), value % 60)
end

local function band_note(value)
    return value == 0 and "2.4 GHz" or "5 GHz"
end

local function network_mode_note(value, ctx)
    if ctx.rf_type == nil then return nil end
    return (ctx.rf_type == 0 and NETWORK_MODES_24 or NETWORK_MODES_5)[value]
end

local function country_note(value)
    return COUNTRIES[value + 1]
end

local function model_note(value)
    return MODELS[value]
end

local CONFIG = {
    { 0, "u8", "work_mode", note = lookup(WORK_MODES) },
    { 1, "u8", "mode_btn_status" },
    { 2, "u16", "ap_type", note = model_note },
    { 4, "u32", "up_time", note = up_time_note },
    { 8, "u8", "ip_mode" },
    { 9, "ip", "ip" },
    { 13, "ip", "ip_mask" },
    { 17, "ip", "ip_gateway" },
    { 21, "ip", "ip_dns1" },
    { 25, "ip", "ip_dns2" },
    { 29, "bytes", "unread", 1 },
    { 30, "text", "ap_name", 32 },
    { 63, "text", "version", 32 },
    { 96, "u8", "restart_en", note = lookup(ON_OFF) },
    { 97, "u8", "restart_type" },
    { 98, "u16", "restart_time", note = minutes_note },
    { 100, "u8", "rf_count" },
    { 101, "u8", "rf_en" },
    { 102, "u8", "rf_type", note = band_note },
    { 103, "u8", "country_code", note = country_note },
    { 104, "u8", "network_mode", note = network_mode_note },
    { 105, "u8", "bandwidth", note = lookup(BANDWIDTHS) },
    { 106, "u8", "channel", note = channel_note },
    { 107, "u8", "expand_channel" },
    { 108, "u8", "tx_power" },
    { 109, "u8", "tx_power_min" },
    { 110, "u8", "tx_power_max" },
    { 111, "bytes", "unread", 11 },
    { 122, "u8", "ssid_rf_type", note = band_note },
    { 123, "u8", "ssid_id" },
    { 124, "u8", "ssid_hide", note = lookup(ON_OFF) },
    { 125, "mac", "ssid_mac" },
    { 131, "text", "ssid", 32 },
    { 164, "u8", "secure_mode", note = lookup(SECURITY) },
    { 165, "u8", "wpapsk_auth_type", note = lookup(PSK_CIPHERS) },
    { 166, "text", "wpapsk_key_value", 64 },
    { 231, "u32", "wpapsk_key_time" },
    { 235, "u8", "wep_auth_type", note = lookup(WEP_AUTH) },
    { 236, "u8", "wep_key_index" },
    { 237, "u8", "wep_key_type0", note = lookup(WEP_KEY_TYPES) },
    { 238, "text", "wep_key_value0", 26 },
    { 265, "u8", "wep_key_type1", note = lookup(WEP_KEY_TYPES) },
    { 266, "text", "wep_key_value1", 26 },
    { 293, "u8", "wep_key_type2", note = lookup(WEP_KEY_TYPES) },
    { 294, "text", "wep_key_value2", 26 },
    { 321, "u8", "wep_key_type3", note = lookup(WEP_KEY_TYPES) },
    { 322, "text", "wep_key_value3", 26 },
    { 349, "bytes", "unread", 1 },
    { 350, "ip", "wpa_radius_ip" },
    { 354, "u16", "wpa_radius_port" },
    { 356, "u8", "wpa_auth_type", note = lookup(RADIUS_CIPHERS) },
    { 357, "text", "wpa_key", 64 },
    { 422, "u32", "wpa_key_time" },
    { 426, "u8", "ssid_count" },
    { 427, "bytes", "unread", 1 },
    { 428, "u8", "bridge_work_mode", note = lookup(WORK_MODES) },
    { 429, "mac", "bridge_mac" },
    { 435, "u8", "bridge_channel", note = channel_note },
    { 436, "text", "bridge_ssid", 32 },
    { 469, "bytes", "unread", 263 },
    { 732, "u8", "vlan_en", note = lookup(ON_OFF) },
    { 733, "bytes", "unread", 1 },
    { 734, "u16", "vlan_id" },
    { 736, "u16", "vlan_id_wlan" },
    { 738, "u16", "vlan_id_lan" },
    { 740, "bytes", "unread", 2 },
    { 742, "u8", "bridge_transparent", note = lookup(ON_OFF) },
    { 743, "u8", "tdmaEn", note = lookup(ON_OFF) },
    { 744, "u16", "vlan_pvid" },
    { 746, "u16", "vlan_id_lan3" },
    { 748, "u16", "vlan_id_lan4" },
    { 750, "bytes", "unread", 4 },
    { 754, "u8", "wl_dfs", note = lookup(ON_OFF) },
    { 755, "bytes", "unread", 1 },
}
local CONFIG_SIZE = 756

-- The record's blocks, as the configuration report groups them and requests reuse them.
local BLOCKS = {
    { 0, 8, "Device" },
    { 8, 30, "IP block" },
    { 30, 63, "Name block" },
    { 63, 96, "Version" },
    { 96, 100, "Reboot schedule block" },
    { 100, 428, "Wireless block" },
    { 428, 732, "Bridge" },
    { 732, 742, "VLAN block" },
    { 742, 756, "Switches and VLAN extension" },
}

local DISCOVER = {
    { 0, "text", "version", 32 },
    { 33, "u8", "work_mode", note = lookup(WORK_MODES) },
    { 34, "u8", "mode_btn_status" },
    { 35, "bytes", "unread", 1 },
    { 36, "u32", "up_time", note = up_time_note },
    { 40, "text", "ap_name", 32 },
    { 73, "text", "ssid", 32 },
    { 106, "u8", "channel", note = channel_note },
    { 107, "u8", "bridge_transparent", note = lookup(ON_OFF) },
    { 108, "u8", "tdmaEn", note = lookup(ON_OFF) },
    { 109, "bytes", "unread", 3 },
}
local DISCOVER_SIZE = 112
local DISCOVER_VERSION_ONLY = 33

local HEARTBEAT = {
    { 0, "text", "version", 32 },
    { 33, "bytes", "unread", 3 },
    { 36, "u32", "up_time", note = up_time_note },
}
local HEARTBEAT_SIZE = 40

local SURVEY_ENTRY = {
    { 0, "mac", "survey.mac" },
    { 6, "i8", "survey.signal" },
    { 7, "u8", "survey.channel", note = channel_note },
    { 8, "u8", "survey.secure_mode", note = lookup(SECURITY) },
    { 9, "text", "survey.ssid", 32 },
    { 42, "u8", "survey.exchannel" },
    { 43, "u8", "survey.bandwidth", note = lookup(BANDWIDTHS) },
}
local SURVEY_ENTRY_SIZE = 44
local SURVEY_MAX_ENTRIES = 32

local UPGRADE = {
    { 0, "text", "upgrade.file_name", 260 },
    { 261, "bytes", "upgrade.reserved", 3 },
    { 264, "u32", "upgrade.file_size" },
}
local UPGRADE_SIZE = 268

-- Entries of `layout` whose offsets lie in [from, to), moved by `shift`; `replace` maps a record offset
-- to the entry a request puts there instead.
local function slice(layout, from, to, shift, replace)
    local out = {}
    for _, entry in ipairs(layout) do
        local offset = entry[1]
        if offset >= from and offset < to then
            local chosen = (replace and replace[offset]) or entry
            local moved = { offset + shift, chosen[2], chosen[3], chosen[4], note = chosen.note }
            out[#out + 1] = moved
        end
    end
    return out
end

local function concat(...)
    local out = {}
    for _, list in ipairs({ ... }) do
        for _, entry in ipairs(list) do
            out[#out + 1] = entry
        end
    end
    return out
end

local IP_REQUEST = slice(CONFIG, 8, 30, -8, { [29] = { 29, "u8", "ip_apply" } })
local NAME_REQUEST = slice(CONFIG, 30, 63, -30)
local SCHEDULE_REQUEST = slice(CONFIG, 96, 100, -96)
local WIRELESS_REQUEST = slice(CONFIG, 100, 428, -100)
local EXTENSION = slice(CONFIG, 742, 756, -742)
local VLAN_REQUEST = slice(CONFIG, 732, 742, -732, { [740] = { 740, "u8", "vlan_apply_with_ip" },
    [741] = { 741, "bytes", "unread", 1 } })

-- config_bridge: its own head, then the record's security fields and IP block at other offsets.
local BRIDGE_REQUEST = concat({
    { 0, "u8", "bridge_work_mode", note = lookup(WORK_MODES) },
    { 1, "mac", "bridge_mac" },
    { 7, "u8", "bridge_channel", note = channel_note },
    { 8, "text", "bridge_ssid", 32 },
    { 41, "u8", "bridge.reserved" },
}, slice(CONFIG, 164, 426, 42 - 164, { [349] = { 349, "u8", "bridge.reserved" } }),
    slice(CONFIG, 8, 30, 304 - 8, { [29] = { 29, "u8", "bridge.reserved" } }), {
    { 326, "u8", "bridge.unassigned" },
    { 327, "u8", "bridge.padding" },
})
local BRIDGE_SIZE = 328

-- Decoding

local function entry_size(entry)
    local kind = entry[2]
    if kind == "u8" or kind == "i8" then return 1 end
    if kind == "u16" then return 2 end
    if kind == "u32" or kind == "ip" then return 4 end
    if kind == "mac" then return 6 end
    if kind == "text" then return entry[4] + 1 end
    return entry[4]
end

local function add_text(tree, range, entry, ctx)
    local size = entry[4]
    local length = range:range(size, 1):uint()
    local shown = math.min(length, size)
    local value = shown > 0 and range:range(0, shown):string(ENC_UTF_8) or ""
    local item = tree:add(pf[entry[3]], range, value)
    local length_item = item:add(pf.text_length, range:range(size, 1))
    if length > size then
        length_item:add_proto_expert_info(ef.text_length, string.format("Length %d beyond the %d-byte field",
            length, size))
    end
    ctx.values[entry[3]] = value
end

local function add_entry(tree, tvb, at, entry, ctx)
    local kind, key = entry[2], entry[3]
    local range = tvb(at, entry_size(entry))
    if kind == "text" then
        add_text(tree, range, entry, ctx)
        return
    end
    local item
    local value
    if kind == "u16" or kind == "u32" then
        item = tree:add_le(pf[key], range)
        value = range:le_uint()
    elseif kind == "u8" then
        item = tree:add(pf[key], range)
        value = range:uint()
    elseif kind == "i8" then
        item = tree:add(pf[key], range)
        value = range:int()
    else
        item = tree:add(pf[key], range)
        if kind == "ip" then
            value = tostring(range:ipv4())
        elseif kind == "mac" then
            value = tostring(range:ether())
        end
    end
    ctx.values[key] = value
    if key == "rf_type" then ctx.rf_type = value end
    if key == "restart_type" then
        for _, day in ipairs(DAYS) do
            item:add(pf["day_" .. day], range)
        end
    end
    if entry.note and value ~= nil then
        local note = entry.note(value, ctx)
        if note then item:append_text(" (" .. note .. ")") end
    end
end

-- Adds the layout's entries that lie wholly inside `available` bytes from `base`; returns false when
-- some did not (the record was cut short).
local function add_layout(tree, tvb, base, available, layout, ctx)
    local whole = true
    for _, entry in ipairs(layout) do
        local offset = entry[1]
        if offset + entry_size(entry) <= available then
            add_entry(tree, tvb, base + offset, entry, ctx)
        else
            whole = false
        end
    end
    return whole
end

local function cut_short(item, expected, available)
    item:add_proto_expert_info(ef.cut_short, string.format("Record of %d bytes cut short at %d", expected, available))
end

local function add_record(tree, tvb, base, available, layout, size, title, ctx)
    local shown = math.min(available, size)
    local subtree = tree:add(proto, tvb(base, shown), title)
    if not add_layout(subtree, tvb, base, available, layout, ctx) then
        cut_short(subtree, size, available)
    end
    return subtree
end

local function add_config_record(tree, tvb, base, available, ctx)
    local record = tree:add(proto, tvb(base, math.min(available, CONFIG_SIZE)), "Configuration record")
    for _, block in ipairs(BLOCKS) do
        local from, to, title = block[1], block[2], block[3]
        if from < available then
            local subtree = record:add(proto, tvb(base + from, math.min(available, to) - from), title)
            add_layout(subtree, tvb, base, available, slice(CONFIG, from, to, 0), ctx)
        end
    end
    if available < CONFIG_SIZE then
        cut_short(record, CONFIG_SIZE, available)
    end
end

local function expect_size(item, length, sizes, ctx)
    -- A datagram cut short already says so; its size is no news.
    if ctx.truncated then return end
    for _, size in ipairs(sizes) do
        if length == size then return end
    end
    local wanted = {}
    for _, size in ipairs(sizes) do wanted[#wanted + 1] = tostring(size) end
    item:add_proto_expert_info(ef.size, string.format("Payload of %d bytes, expected %s", length,
        table.concat(wanted, " or ")))
end

local function add_survey(tree, tvb, base, available, ctx)
    local subtree = tree:add(proto, tvb(base, available), "Site survey report")
    if available < 3 then
        cut_short(subtree, 3, available)
        return
    end
    subtree:add(pf["survey.packet_count"], tvb(base, 1))
    subtree:add(pf["survey.packet_id"], tvb(base + 1, 1))
    local count_item = subtree:add(pf["survey.icount"], tvb(base + 2, 1))
    local count = tvb(base + 2, 1):uint()
    if count > SURVEY_MAX_ENTRIES then
        count_item:add_proto_expert_info(ef.entries, string.format("%d entries, at most %d fit", count,
            SURVEY_MAX_ENTRIES))
        count = SURVEY_MAX_ENTRIES
    end
    for index = 0, count - 1 do
        local offset = 3 + index * SURVEY_ENTRY_SIZE
        if offset + SURVEY_ENTRY_SIZE > available then
            cut_short(subtree, 3 + count * SURVEY_ENTRY_SIZE, available)
            break
        end
        local entry_tree = subtree:add(proto, tvb(base + offset, SURVEY_ENTRY_SIZE), "Access point " .. (index + 1))
        add_layout(entry_tree, tvb, base + offset, SURVEY_ENTRY_SIZE, SURVEY_ENTRY, ctx)
        entry_tree:append_text(string.format(": %s \"%s\"", ctx.values["survey.mac"], ctx.values["survey.ssid"]))
    end
    ctx.summary = string.format("datagram %d of %d, %d access points", tvb(base + 1, 1):uint() + 1,
        tvb(base, 1):uint(), tvb(base + 2, 1):uint())
end

local function result_note(msg_type, value)
    if msg_type == 12 then
        if value == 0 then return "Upgrade wait" end
        if value == 1 then return "Upgrade fail" end
        return "Upgrade success"
    end
    return value == 0 and "success" or "failure"
end

local RESULT_TYPES = { [7] = true, [9] = true, [10] = true, [12] = true, [13] = true }
-- What the tool sends without a payload.
local EMPTY_REQUESTS = { [1] = true, [2] = true, [6] = true, [9] = true, [10] = true, [15] = true, [16] = true,
    [17] = true }

local function dissect_from_device(tree, tvb, base, length, msg_type, ctx)
    if msg_type == 1 then
        ctx.message = "discover report"
        local layout = length <= DISCOVER_VERSION_ONLY and slice(DISCOVER, 0, 33, 0) or DISCOVER
        local record = add_record(tree, tvb, base, length, layout, length <= DISCOVER_VERSION_ONLY
            and DISCOVER_VERSION_ONLY or DISCOVER_SIZE, "Discover report", ctx)
        expect_size(record, length, { DISCOVER_VERSION_ONLY, DISCOVER_SIZE }, ctx)
    elseif msg_type == 2 then
        ctx.message = "configuration report"
        add_config_record(tree, tvb, base, length, ctx)
    elseif msg_type == 15 then
        ctx.message = "heartbeat"
        add_record(tree, tvb, base, length, HEARTBEAT, HEARTBEAT_SIZE, "Heartbeat", ctx)
    elseif msg_type == 6 then
        ctx.message = "site survey report"
        add_survey(tree, tvb, base, length, ctx)
    elseif RESULT_TYPES[msg_type] then
        ctx.message = msg_type == 12 and "upgrade report" or MSG_NAMES[msg_type] .. " result"
        if length >= 1 then
            local value = tvb(base, 1):uint()
            tree:add(pf.result, tvb(base, 1)):append_text(" (" .. result_note(msg_type, value) .. ")")
            ctx.summary = result_note(msg_type, value)
            if length > 1 then tree:add(pf.data, tvb(base + 1, length - 1)) end
        else
            tree:add_proto_expert_info(ef.size, "Result reply without its result byte")
        end
    else
        ctx.message = (MSG_NAMES[msg_type] or "unknown") .. " reply"
        if length > 0 then tree:add(pf.data, tvb(base, length)) end
    end
end

local function add_request(tree, tvb, base, length, layout, size, title, ctx)
    local record = add_record(tree, tvb, base, length, layout, size, title, ctx)
    expect_size(record, length, { size }, ctx)
    return record
end

local function dissect_from_tool(tree, tvb, base, length, msg_type, ctx, to_broadcast_port)
    local name = MSG_NAMES[msg_type] or "unknown"
    -- Most names already say they are requests ("KAVRO_APIpSetRequest", "upgrade request").
    ctx.message = name:lower():match("request$") and name or name .. " request"
    if msg_type == 1 then
        ctx.message = to_broadcast_port and "discover broadcast" or "discover acknowledge"
    elseif msg_type == 2 or msg_type == 17 then
        ctx.message = name
    elseif msg_type == 15 then
        ctx.message = "KAVRO_APHeartbeatAck"
    end
    if EMPTY_REQUESTS[msg_type] then
        if length > 0 then
            local item = tree:add(pf.data, tvb(base, length))
            expect_size(item, length, { 0 }, ctx)
        end
    elseif msg_type == 3 then
        add_request(tree, tvb, base, length, IP_REQUEST, 22, "IP block", ctx)
        ctx.summary = ctx.values.ip
    elseif msg_type == 8 then
        add_request(tree, tvb, base, length, NAME_REQUEST, 33, "Name block", ctx)
        if ctx.values.ap_name then ctx.summary = "\"" .. ctx.values.ap_name .. "\"" end
    elseif msg_type == 5 then
        add_request(tree, tvb, base, length, SCHEDULE_REQUEST, 4, "Reboot schedule block", ctx)
    elseif msg_type == 4 then
        local record = add_record(tree, tvb, base, length, WIRELESS_REQUEST, 328, "Wireless block", ctx)
        expect_size(record, length, { 328, 342 }, ctx)
        if length > 328 then
            add_record(tree, tvb, base + 328, length - 328, EXTENSION, 14,
                "Wireless extension", ctx)
        end
        if ctx.values.ssid then ctx.summary = "SSID \"" .. ctx.values.ssid .. "\"" end
    elseif msg_type == 13 then
        local record = add_record(tree, tvb, base, length, VLAN_REQUEST, 10, "VLAN block", ctx)
        expect_size(record, length, { 10, 24 }, ctx)
        if length > 10 then
            add_record(tree, tvb, base + 10, length - 10, EXTENSION, 14,
                "VLAN extension", ctx)
        end
    elseif msg_type == 7 then
        add_request(tree, tvb, base, length, BRIDGE_REQUEST, BRIDGE_SIZE, "Bridge settings (config_bridge)", ctx)
        if ctx.values.bridge_mac then ctx.summary = "to " .. ctx.values.bridge_mac end
    elseif msg_type == 11 then
        add_request(tree, tvb, base, length, UPGRADE, UPGRADE_SIZE, "Upgrade order", ctx)
        if ctx.values["upgrade.file_name"] then ctx.summary = "\"" .. ctx.values["upgrade.file_name"] .. "\"" end
    elseif msg_type == 18 or msg_type == 19 then
        add_request(tree, tvb, base, length, EXTENSION, 14, "Switch block", ctx)
        local key = msg_type == 18 and "bridge_transparent" or "tdmaEn"
        if ctx.values[key] then ctx.summary = ON_OFF[ctx.values[key]] or tostring(ctx.values[key]) end
    elseif length > 0 then
        tree:add(pf.data, tvb(base, length))
    end
end

local function is_multicast(address)
    local first = tonumber(tostring(address):match("^(%d+)%."))
    return first ~= nil and first >= 224 and first <= 239
end

-- Who sent it. Devices send to the tool's listening ports 9785, 9787 (heartbeats) and 9788; the tool
-- sends discover broadcasts to 9786 and everything else to the request group on 9787.
local function sent_by_device(pinfo, addressed, device_type)
    local port = pinfo.dst_port
    if port == PORT_DISCOVER_REPORT or port == PORT_REPLY then return true end
    if port == PORT_DISCOVER_BROADCAST then return false end
    if port == PORT_REQUEST then
        if is_multicast(pinfo.dst) or tostring(pinfo.dst) == REQUEST_GROUP then return false end
        return not (addressed == 1 and device_type == 0)
    end
    -- Captured from the other end only: the tool always writes 0 as the device type.
    return device_type ~= 0
end

function proto.dissector(tvb, pinfo, tree)
    local size = tvb:len()
    pinfo.cols.protocol = "Fieldmate"
    local root = tree:add(proto, tvb(), "Fieldmate device protocol")

    if size < HEAD_SIZE then
        root:add_proto_expert_info(ef.too_short, string.format("Datagram of %d bytes, shorter than the 16-byte header",
            size))
        if size > 0 then root:add(pf.data, tvb()) end
        pinfo.cols.info = string.format("[Malformed] datagram of %d bytes", size)
        return size
    end

    local head = root:add(proto, tvb(0, HEAD_SIZE), "Header")
    local magic_item = head:add_le(pf.magic, tvb(0, 2))
    local device_type = tvb(2, 2):le_uint()
    local type_item = head:add_le(pf.device_type, tvb(2, 2))
    local model = MODELS[device_type]
    if model then type_item:append_text(" (" .. model .. ")") end
    local msg_type = tvb(4, 2):le_uint()
    local msg_item = head:add_le(pf.msg_type, tvb(4, 2))
    local name = MSG_NAMES[msg_type]
    msg_item:append_text(" (" .. (name or "unknown") .. ")")
    local addressed = tvb(6, 1):uint()
    head:add(pf.addressed, tvb(6, 1))
    head:add(pf.reserved, tvb(7, 1))
    head:add(pf.mac, tvb(8, 6))
    local claimed = tvb(14, 2):le_uint()
    local length_item = head:add_le(pf.payload_len, tvb(14, 2))

    local mac_text = tostring(tvb(8, 6):ether())
    local malformed = {}
    if tvb(0, 2):le_uint() ~= MAGIC then
        magic_item:add_proto_expert_info(ef.magic, string.format("Magic 0x%04x, not 0x%04x", tvb(0, 2):le_uint(), MAGIC))
        malformed[#malformed + 1] = "wrong magic"
    end
    if size > MAX_DATAGRAM then
        root:add_proto_expert_info(ef.too_long, string.format("Datagram of %d bytes, longer than %d", size,
            MAX_DATAGRAM))
        malformed[#malformed + 1] = "too long"
    end
    local available = size - HEAD_SIZE
    if claimed > available then
        length_item:add_proto_expert_info(ef.length, string.format(
            "Payload length %d beyond the datagram: %d bytes follow the header", claimed, available))
        malformed[#malformed + 1] = "payload length beyond the datagram"
    end

    local from_device = sent_by_device(pinfo, addressed, device_type)
    if name == nil then
        msg_item:add_proto_expert_info(ef.unknown_type, string.format("Message type %d", msg_type))
    end
    -- The tool's discover report and heartbeat sockets drop every other type without a trace.
    local only = from_device and ({ [PORT_DISCOVER_REPORT] = 1, [PORT_REQUEST] = 15 })[pinfo.dst_port]
    if only and msg_type ~= only then
        msg_item:add_proto_expert_info(ef.wrong_port, string.format(
            "Port %d takes message type %d only: the tool drops this datagram", pinfo.dst_port, only))
    end

    local ctx = { values = {} }
    if tvb(0, 2):le_uint() == MAGIC then
        local length = math.min(claimed, available)
        ctx.truncated = claimed > available
        if from_device then
            dissect_from_device(root, tvb, HEAD_SIZE, length, msg_type, ctx)
        else
            dissect_from_tool(root, tvb, HEAD_SIZE, length, msg_type, ctx,
                pinfo.dst_port == PORT_DISCOVER_BROADCAST)
        end
        if available > claimed then
            root:add(pf.trailing, tvb(HEAD_SIZE + claimed, available - claimed)):add_proto_expert_info(ef.trailing,
                string.format("%d bytes past the payload length", available - claimed))
        end
    else
        ctx.message = "not a datagram of the protocol"
        if available > 0 then root:add(pf.data, tvb(HEAD_SIZE, available)) end
    end

    local direction = from_device and "device to tool" or "tool to device"
    root:add(pf.msg_name, name or "unknown"):set_generated()
    root:add(pf.message, ctx.message):set_generated()
    root:add(pf.direction, direction):set_generated()
    if from_device and model then root:add(pf.model, model):set_generated() end

    local info = { ctx.message }
    if from_device then
        info[#info + 1] = "from " .. mac_text
        if model then info[#info + 1] = model end
        if ctx.values.ap_name then info[#info + 1] = "\"" .. ctx.values.ap_name .. "\"" end
        if ctx.values.ip then info[#info + 1] = ctx.values.ip end
    elseif msg_type ~= 1 or addressed == 1 then
        info[#info + 1] = "to " .. mac_text
    end
    if ctx.summary then info[#info + 1] = ctx.summary end
    local text = table.concat(info, " ")
    if #malformed > 0 then text = "[Malformed: " .. table.concat(malformed, ", ") .. "] " .. text end
    root:append_text(", " .. ctx.message)
    pinfo.cols.info = text
    return size
end

local udp_port = DissectorTable.get("udp.port")
udp_port:add("9785-9788", proto)
