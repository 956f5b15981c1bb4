// Captures made up for the dissector tests: a configuration record with a value of its own in every
// field, datagrams of either side, and a fixture that runs tshark with the dissector over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "common/tshark_run.h"
#include "protocol/address_text.h"
#include "protocol/config_info.h"
#include "protocol/message_types.h"

inline const std::string kDeviceIp = "10.77.1.7";
inline const std::string kToolIp = "10.77.0.1";
inline const MacBytes kMac{0x02, 0x46, 0x4d, 0x00, 0x00, 0x07};
inline const std::string kMacText = "02:46:4d:00:00:07";
constexpr uint16_t kModel = 14;

enum class Kind
{
    U8,
    U16,
    U32,
    Ip,
    Mac,
    Text,
};

// A named field of the configuration record; the dissector calls it fieldmate.<name>.
struct RecordField
{
    const char* name;
    size_t offset;
    Kind kind;
    size_t size; // bytes in the record (a text: its array and the length byte)
};

// Every field of ap_config_info but the bytes the tool does not read.
extern const std::vector<RecordField> kConfigFields;

// Writes value little-endian into size bytes.
void PutLe(uint8_t* at, uint32_t value, size_t size);

// A record whose every field holds a value of its own, and the text tshark shows for each.
struct NumberedRecord
{
    ap_config_info config;
    std::map<std::string, std::string> expected;
};

NumberedRecord MakeNumberedRecord();

// fieldmate.<name> of every field of kConfigFields.
std::vector<std::string> ConfigFieldNames();

struct Datagram
{
    std::string fromIp;
    uint16_t fromPort;
    std::string toIp;
    uint16_t toPort;
    std::vector<uint8_t> bytes;
};

// From the device kMac (model kModel) to the tool, on the port its kind of message goes to.
Datagram FromDevice(uint16_t msgType, std::span<const uint8_t> payload, uint16_t toPort = kReplyPort);

// From the tool to the device kMac through the request group.
Datagram ToDevice(uint16_t msgType, std::span<const uint8_t> payload = {});

class DissectorFile : public testing::Test
{
protected:
    void SetUp() override { SKIP_WITHOUT_TSHARK(); }

    // Writes the datagrams to a new capture and reads the fields of each frame back, with the message,
    // its type name and the expert info.
    std::vector<TsharkFrame> Dissect(const std::vector<Datagram>& datagrams, std::vector<std::string> fields);

    // The file the last Dissect wrote.
    std::string LastCapture() const;

    // Well-formed datagrams draw no expert info at all.
    static void ExpectClean(const TsharkFrame& frame);

    CTempDir m_dir;
    int m_captures = 0;
    TsharkOutput m_run;
};
