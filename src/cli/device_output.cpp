/*
 * Turns device records, monitor snapshots, local adapters and single stored records into text for
 * stdout as a table, JSON or CSV. DeviceJson is the one source of a device's JSON and CSV form:
 * CSV reads each key of kJsonKeys, in that order, out of the object it builds. Tables show the
 * display texts in the locale's codeset, while JSON passes them through LocalToUtf8. Every JSON
 * dump uses the replace error handler, so invalid UTF-8 becomes replacement characters instead of
 * an exception.
 */
#include "cli/device_output.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "cli/text_table.h"
#include "protocol/address_text.h"
#include "store/display_values.h"
#include "support/language.h"
#include "support/text_convert.h"

namespace
{

// The order here is the CSV column order, and each key must be one that DeviceJson sets, because
// FormatDevices reads them through operator[] on a const object.
const char* kJsonKeys[] = {"mac",
                           "ip",
                           "name",
                           "type",
                           "model",
                           "status",
                           "status_text",
                           "work_mode",
                           "work_mode_text",
                           "ssid",
                           "channel",
                           "channel_text",
                           "version",
                           "up_time",
                           "up_time_text",
                           "tx_power",
                           "security",
                           "security_text",
                           "bridge_transparent",
                           "bridge_transparent_text",
                           "tdma",
                           "tdma_text",
                           "pending"};

// Wraps the fixed four-byte array as a span for IpBytesToText.
std::string Ip(const uint8_t (&bytes)[4])
{
    return IpBytesToText(std::span<const uint8_t, 4>(bytes, 4));
}

// Strings go into cells without quotes; any other value is written as its JSON text, so 6 gives
// "6" and true gives "true".
std::string JsonCell(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

} // namespace

// Each raw field sits next to its display text; the braces turn the raw fields into int, int32_t
// or uint32_t before they are stored as JSON numbers.
nlohmann::ordered_json DeviceJson(const CliDeviceRow& row)
{
    const ap_info_stu& info = row.info;
    const ap_config_info& config = info.config;
    const device_display_texts texts = DeviceDisplayTexts(info);
    nlohmann::ordered_json device;
    device["mac"] = texts.mac;
    device["ip"] = texts.ip;
    device["name"] = LocalToUtf8(texts.name);
    device["type"] = int{info.ap_type};
    device["model"] = LocalToUtf8(texts.model);
    device["status"] = int32_t{info.ap_status};
    device["status_text"] = LocalToUtf8(texts.status);
    device["work_mode"] = config.work_mode;
    device["work_mode_text"] = LocalToUtf8(texts.work_mode);
    device["ssid"] = LocalToUtf8(texts.ssid);
    device["channel"] = config.channel;
    device["channel_text"] = LocalToUtf8(texts.channel);
    device["version"] = LocalToUtf8(texts.version);
    device["up_time"] = uint32_t{config.up_time};
    device["up_time_text"] = LocalToUtf8(texts.up_time);
    device["tx_power"] = config.tx_power;
    device["security"] = config.secure_mode;
    device["security_text"] = LocalToUtf8(texts.security);
    device["bridge_transparent"] = config.bridge_transparent;
    device["bridge_transparent_text"] = LocalToUtf8(texts.bridge);
    device["tdma"] = config.tdmaEn;
    device["tdma_text"] = LocalToUtf8(texts.tdma);
    device["pending"] = row.pending;
    return device;
}

std::string FormatDevices(const std::vector<CliDeviceRow>& rows, OutputFormat format)
{
    if (format == OutputFormat::Json)
    {
        nlohmann::ordered_json devices = nlohmann::ordered_json::array();
        for (const CliDeviceRow& row : rows)
            devices.push_back(DeviceJson(row));
        // Indents by two and keeps non-ASCII text as UTF-8 instead of escaping it.
        return devices.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    if (format == OutputFormat::Csv)
    {
        // The CSV header is the JSON keys themselves, untranslated, so scripts get the same names
        // in both formats.
        const TextRow header(std::begin(kJsonKeys), std::end(kJsonKeys));
        std::vector<TextRow> lines;
        for (const CliDeviceRow& row : rows)
        {
            const nlohmann::ordered_json device = DeviceJson(row);
            TextRow line;
            for (const char* key : kJsonKeys)
                line.push_back(JsonCell(device[key]));
            lines.push_back(std::move(line));
        }
        return FormatCsv(header, lines);
    }
    // The status page's columns, in the locale's codeset, with the status in the last one.
    TextRow header;
    for (const char* key : {TextKey("Serial"), TextKey("Location"), TextKey("Type"), TextKey("IP"), TextKey("MAC"),
                            TextKey("OperationMode"), TextKey("SSID"), TextKey("Channel"), TextKey("Version"),
                            TextKey("Transparent bridge"), TextKey("Slotra"), TextKey("Time"), TextKey("Status")})
        header.push_back(LookupText(key));
    std::vector<TextRow> lines;
    // Serial numbers count from 1 in row order.
    int serial = 0;
    for (const CliDeviceRow& row : rows)
    {
        const device_display_texts t = DeviceDisplayTexts(row.info);
        lines.push_back({std::to_string(++serial), t.name, t.model, t.ip, t.mac, t.work_mode, t.ssid, t.channel,
                         t.version, t.bridge, t.tdma, t.up_time, t.status});
    }
    return FormatTextTable(header, lines);
}

// Writes one JSON object per line, so a monitor run streams a line for each snapshot.
std::string MonitorLine(double seconds, const std::vector<ap_info_stu>& devices)
{
    nlohmann::ordered_json line;
    char time[32];
    std::snprintf(time, sizeof(time), "%.1f", seconds);
    // The time is printed with one decimal and parsed back, so the JSON holds a number rounded to
    // a tenth: 12.345 gives 12.3.
    line["t"] = nlohmann::ordered_json::parse(time);
    line["devices"] = nlohmann::ordered_json::array();
    for (const ap_info_stu& info : devices)
        line["devices"].push_back({{"mac", InfoMacText(info)},
                                   {"ip", Ip(info.config.ip)},
                                   {"status", int32_t{info.ap_status}},
                                   {"up_time", uint32_t{info.config.up_time}}});
    return line.dump() + "\n";
}

std::string FormatAdapters(const std::vector<local_adapter_info>& adapters, OutputFormat format)
{
    std::vector<TextRow> rows;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The ID is the adapter's position counted from 1.
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        const local_adapter_info& adapter = adapters[i];
        // Seventeen characters in lowercase, colon-separated, plus the terminator, fill the 18
        // bytes exactly.
        char mac[18];
        std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", adapter.mac[0], adapter.mac[1], adapter.mac[2],
                      adapter.mac[3], adapter.mac[4], adapter.mac[5]);
        std::string joined;
        nlohmann::ordered_json ips = nlohmann::ordered_json::array();
        // The count is clamped so that a larger address_count never reads past the address array.
        const int count = std::min<int>(adapter.address_count, LOCAL_ADAPTER_MAX_ADDRESSES);
        for (int a = 0; a < count; ++a)
        {
            // The ip and mask fields are read up to 16 bytes, so they need no terminator.
            const std::string ip(adapter.addresses[a].ip, strnlen(adapter.addresses[a].ip, 16));
            joined += (a > 0 ? "--" : "") + ip;
            ips.push_back(
                {{"ip", ip}, {"mask", std::string(adapter.addresses[a].mask, strnlen(adapter.addresses[a].mask, 16))}});
        }
        const std::string description(adapter.description, strnlen(adapter.description, sizeof(adapter.description)));
        const std::string name(adapter.name, strnlen(adapter.name, sizeof(adapter.name)));
        rows.push_back({std::to_string(i + 1), description, mac, joined});
        list.push_back({{"id", i + 1},
                        {"name", LocalToUtf8(name)},
                        {"description", LocalToUtf8(description)},
                        {"mac", mac},
                        {"ip", joined},
                        {"addresses", ips}});
    }
    // The JSON list is built for every format but returned only here; the table and CSV use rows.
    if (format == OutputFormat::Json)
        return list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const TextRow header = {LookupText("ID"), LookupText("Description"), LookupText("MAC"), LookupText("IP")};
    if (format == OutputFormat::Csv)
        return FormatCsv(header, rows);
    char count[64];
    // The translated text must hold exactly one %d; the count line goes after the table.
    std::snprintf(count, sizeof(count), LookupText("Adapter count:%d").c_str(), static_cast<int>(adapters.size()));
    return FormatTextTable(header, rows) + count + "\n";
}

namespace
{

nlohmann::ordered_json ColumnJson(const column_value& value)
{
    // Each alternative of the variant becomes the JSON value of its own type.
    return std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
}

} // namespace

// The JSON object is built first so that all three formats show the same cell text. Because its
// keys are unique, a repeated column name keeps only its last value, and each of its lines shows
// that value.
std::string FormatDeviceRecord(const named_column_values& row, OutputFormat format)
{
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (const auto& [name, value] : row)
        record[name] = ColumnJson(value);
    if (format == OutputFormat::Json)
        return record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    TextRow names;
    TextRow values;
    for (const auto& [name, value] : row)
    {
        names.push_back(name);
        values.push_back(JsonCell(record[name]));
    }
    if (format == OutputFormat::Csv)
        return FormatCsv(names, {values});
    // Names are padded to the longest plus two spaces: with "ip" and "name", "ip" gets four
    // spaces. Only the table converts values back to the locale's codeset.
    size_t width = 0;
    for (const std::string& name : names)
        width = std::max(width, name.size());
    std::string table;
    for (size_t i = 0; i < names.size(); ++i)
        table += names[i] + std::string(width - names[i].size() + 2, ' ') + Utf8ToLocal(values[i]) + "\n";
    return table;
}
