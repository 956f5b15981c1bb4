// The Wireshark dissector over datagrams cut short, with a wrong magic, a length beyond the datagram,
// too many survey entries or an overlong text: each marked malformed, none breaking the dissector.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/device_reports.h"
#include "protocol/packet_head.h"
#include "protocol/survey_info.h"
#include "unit/contrib/dissector_file.h"

namespace
{

TEST_F(DissectorFile, MalformedDatagramsAreMarkedAndNeverBreakTheDissector)
{
    const NumberedRecord record = MakeNumberedRecord();
    ap_discover_info discover;
    std::memset(&discover, 0, sizeof(discover));
    discover.ap_name.Assign("roof");
    ap_survey_info survey;
    std::memset(&survey, 0, sizeof(survey));
    survey.packet_count = 1;
    survey.icount = 3;
    std::vector<uint8_t> order(268, 0);
    order[260] = 4;

    // Well-formed datagrams of every layout, to be cut short below.
    std::vector<Datagram> whole = {
        FromDevice(kMsgConfigQuery, RecordBytes(record.config)),
        FromDevice(kMsgDiscover, RecordBytes(discover), kDiscoverReportPort),
        FromDevice(kMsgSearchAp, RecordBytes(survey).first(3 + 3 * sizeof(config_otherwl_basic))),
        ToDevice(kMsgWirelessSet, RecordBytes(record.config).subspan(100, 342)),
        ToDevice(kMsgVlan, RecordBytes(record.config).subspan(732, 24)),
        ToDevice(kMsgUpgradeRequest, order),
        ToDevice(kMsgBridgeSet, RecordBytes(record.config).first(328)),
    };

    std::vector<Datagram> malformed;
    for (const Datagram& datagram : whole)
    {
        const size_t size = datagram.bytes.size();
        for (const size_t cut : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, 16 + (size - 16) / 2, size - 1})
        {
            Datagram shorter = datagram;
            shorter.bytes.resize(cut);
            malformed.push_back(shorter);
        }
    }
    // The magic written big-endian.
    Datagram swapped = ToDevice(kMsgConfigQuery);
    std::swap(swapped.bytes[0], swapped.bytes[1]);
    malformed.push_back(swapped);
    // More survey entries than a datagram holds.
    survey.icount = 40;
    malformed.push_back(FromDevice(kMsgSearchAp, RecordBytes(survey)));
    // A text whose length byte passes its field.
    std::vector<uint8_t> name(33, 'a');
    name[32] = 200;
    malformed.push_back(ToDevice(kMsgDeviceName, name));
    // Longer than any datagram the protocol allows.
    std::vector<uint8_t> tooLong(1500, 0);
    std::memcpy(tooLong.data(), ToDevice(kMsgDeviceName).bytes.data(), kApPacketHeadSize);
    tooLong[14] = static_cast<uint8_t>((1500 - 16) & 0xff);
    tooLong[15] = static_cast<uint8_t>((1500 - 16) >> 8);
    malformed.push_back({kToolIp, kRequestPort, kRequestGroup, kRequestPort, tooLong});

    const std::vector<TsharkFrame> frames = Dissect(malformed, {"frame.protocols"});
    ASSERT_EQ(frames.size(), malformed.size());
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + " of " + std::to_string(malformed[i].bytes.size()) + " bytes");
        EXPECT_NE(First(frames[i], "frame.protocols").find("fieldmate"), std::string::npos);
        EXPECT_EQ(frames[i].count("_ws.malformed"), 1u) << First(frames[i], "_ws.expert.message");
        for (const std::string& message :
             frames[i].count("_ws.expert.message") ? frames[i].at("_ws.expert.message") : std::vector<std::string>{})
            EXPECT_EQ(message.find("Lua Error"), std::string::npos) << message;
    }

    // The full tree too: a Lua error shows there even where no field would carry it.
    const TsharkOutput tree = RunTshark(LastCapture(), {"-V"});
    EXPECT_EQ(tree.status, 0);
    EXPECT_EQ(tree.errors, "");
    EXPECT_EQ(tree.out.find("Lua Error"), std::string::npos) << tree.out.substr(tree.out.find("Lua Error"), 300);
    EXPECT_NE(tree.out.find("Payload length 756 beyond the datagram"), std::string::npos);
    EXPECT_NE(tree.out.find("Datagram of 15 bytes, shorter than the 16-byte header"), std::string::npos);
    EXPECT_NE(tree.out.find("Magic 0x8819, not 0x1988"), std::string::npos);
    EXPECT_NE(tree.out.find("40 entries, at most 32 fit"), std::string::npos);
    EXPECT_NE(tree.out.find("Length 200 beyond the 32-byte field"), std::string::npos);
    EXPECT_NE(tree.out.find("Datagram of 1500 bytes, longer than 1472"), std::string::npos);
}

} // namespace
