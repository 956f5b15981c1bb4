// Addresses and switches for many devices at once, without a widget.
#include <gtest/gtest.h>

#include "common/recording_request_link.h"
#include "common/temp_dir.h"
#include "protocol/message_types.h"
#include "requests/batch_ip.h"
#include "requests/switch_request.h"
#include "support/log.h"

namespace
{

// Fields in order: begin, end, mask, gateway, then the two DNS servers, left empty here.
batch_ip_input Range(std::string begin, std::string end, std::string mask = "255.255.255.0", std::string gateway = "")
{
    return {std::move(begin), std::move(end), std::move(mask), std::move(gateway), "", ""};
}

// Each device i gets the current address 10.9.0.i and a MAC whose last group is "0" followed by i;
// the tests here use at most three.
std::vector<selection_entry> Devices(int count)
{
    std::vector<selection_entry> devices;
    for (int i = 1; i <= count; ++i)
        devices.push_back({"10.9.0." + std::to_string(i), "02:00:00:00:00:0" + std::to_string(i), 1});
    return devices;
}

} // namespace

// With one device the end field plays no part, so an empty, equal or lower end only fails with
// several devices. The same holds for a gateway that equals the end or sits in another subnet than
// the end.
TEST(BatchIpCheck, FirstFailingStepWithOneAndWithSeveralDevices)
{
    const char* const kInvalid = "The ip address is invalid!";
    const char* const kSameAsGateway = "The ip address and gateway address cannot be the same!";
    const char* const kOtherSubnet = "Ip address and gateway address is not in the same subnet!";
    struct Case
    {
        batch_ip_input input;
        std::string one;     // the key with one device ("" passes)
        std::string several; // with three
    };
    const Case cases[] = {
        {Range("192.168.1.10", "192.168.1.20", "255.255.255.0", "192.168.1.1"), "", ""},
        {Range("192.168.1.10", "", "255.255.255.0"), "", kInvalid},
        {Range("192.168.1.10", "192.168.1.10"), "", kInvalid}, // end equal to begin
        {Range("192.168.1.20", "192.168.1.10"), "", kInvalid}, // end below begin
        {Range("192.168.1.10", "192.168.1.254", "255.255.255.0", "192.168.1.254"), "", kSameAsGateway},
        {Range("192.168.1.10", "192.168.2.10", "255.255.255.0", "192.168.1.1"), "", kOtherSubnet},
        {Range("192.168.1.10", "192.168.1.20", "255.255.255.0", "192.168.1.10"), kSameAsGateway, kSameAsGateway},
        {Range("0.0.0.0", "192.168.1.20"), kInvalid, kInvalid},
        {Range("192.168.1.10", "192.168.1.20", "255.255.255.255"), "The subnet mask is invalid!",
         "The subnet mask is invalid!"},
        {Range("192.168.1.128", "192.168.1.200", "255.255.255.128"), "IP Address can't be the network segment!",
         "IP Address can't be the network segment!"},
        {{"192.168.1.10", "192.168.1.20", "255.255.255.0", "", "8.8.8.8", "8.8.8.8"},
         "Primary DNS Server and Secondary DNS Server can't be the same!",
         "Primary DNS Server and Secondary DNS Server can't be the same!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input.begin + " - " + c.input.end + " / " + c.input.mask + " gw " + c.input.gateway);
        const ValidationResult one = CheckBatchIp(c.input, 1);
        const ValidationResult several = CheckBatchIp(c.input, 3);
        // An empty ValidationResult means the input passed, so "" stands for no message.
        EXPECT_EQ(one ? one->messageKey : "", c.one);
        EXPECT_EQ(several ? several->messageKey : "", c.several);
        // Only failures with several devices are checked for their box kind, and each of them is
        // Plain.
        if (several)
        {
            EXPECT_EQ(several->box, MessageBoxKind::Plain);
        }
    }
}

TEST(BatchIpWalk, AddressesInSelectionOrderSkippingZeroAndBroadcastEndings)
{
    struct Case
    {
        batch_ip_input input;
        size_t devices;
        std::vector<std::string> addresses;
    };
    const Case cases[] = {
        {Range("192.168.1.254", "192.168.2.10", "255.255.0.0"), 3, {"192.168.1.254", "192.168.2.1", "192.168.2.2"}},
        {Range("10.0.0.1", "10.0.0.2"), 3, {"10.0.0.1", "10.0.0.2"}},
        {Range("10.0.0.7", ""), 1, {"10.0.0.7"}},
        {Range("10.0.0.1", "223.255.255.254", "255.0.0.0"), 2, {"10.0.0.1", "10.0.0.2"}},
        {Range("10.0.0.1", "10.0.0.9"), 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchIpAddresses(c.input, c.devices), c.addresses) << c.input.begin << " " << c.devices;
}

TEST(BatchIpWalk, UsableAddressesOfARangeAreWhatTheWalkCanHandOut)
{
    struct Case
    {
        batch_ip_input input;
        size_t devices;
        uint64_t usable;
    };
    const Case cases[] = {
        {Range("10.0.0.1", "10.0.0.2"), 3, 2},
        {Range("192.168.1.254", "192.168.2.10", "255.255.0.0"), 3, 11}, // .1.254, then .2.1 to .2.10
        {Range("10.0.0.1", "10.0.2.254", "255.255.0.0"), 2, 3 * 254},
        {Range("10.0.0.253", "10.0.1.0", "255.255.0.0"), 5, 2}, // .0.253, .0.254; .0.255 and .1.0 are skipped
        {Range("10.0.0.7", ""), 1, 1},                          // one device: begin only, the end takes no part
        {Range("10.0.0.9", "10.0.0.1"), 2, 0},
        // 0.0.0.1 to 223.255.255.254: every 256 numbers hold 254 usable ones.
        {Range("0.0.0.1", "223.255.255.254", "255.0.0.0"), 2, uint64_t{224} * 65536 * 254},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountUsableAddresses(c.input, c.devices), c.usable) << c.input.begin << " - " << c.input.end;

    // The count and the walk agree wherever the walk is not cut short by the devices.
    for (const char* end : {"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1", "10.0.3.128"})
    {
        const batch_ip_input range = Range("10.0.0.200", end, "255.255.0.0");
        EXPECT_EQ(CountUsableAddresses(range, 5000), BatchIpAddresses(range, 5000).size()) << end;
    }
}

TEST(BatchIpWalk, PayloadAndCollisionsWithDevicesOutsideTheSelection)
{
    const batch_ip_input input{"10.0.0.5", "10.0.0.9", "255.255.255.0", "10.0.0.1", "10.0.0.2", ""};
    const std::array<uint8_t, 22> expected = {1, 10, 0,  0, 6, 255, 255, 255, 0, 10, 0,
                                              0, 1,  10, 0, 0, 2,   0,   0,   0, 0,  1};
    EXPECT_EQ(BatchIpPayload(input, "10.0.0.6"), expected);
    // A device's IP block opens the dialog with its addresses, unset ones as 0.0.0.0, and no end.
    const batch_ip_input prefill = BatchIpPrefill(expected);
    EXPECT_EQ(prefill.begin, "10.0.0.6");
    EXPECT_EQ(prefill.end, "");
    EXPECT_EQ(prefill.mask, "255.255.255.0");
    EXPECT_EQ(prefill.gateway, "10.0.0.1");
    EXPECT_EQ(prefill.dns1, "10.0.0.2");
    EXPECT_EQ(prefill.dns2, "0.0.0.0");

    // A stored entry collides only if its address is handed out and its MAC is not in the
    // selection. The two devices get .5 and .6; .6 belongs to a selected device, and .8 is never
    // handed out.
    const std::vector<selection_entry> selection = Devices(2);
    const std::vector<stored_address> stored = {
        {"10.0.0.6", selection[0].mac}, // a selected device moves away: no collision
        {"10.0.0.5", "02:00:00:00:00:77"},
        {"10.0.0.8", "02:00:00:00:00:78"},
    };
    const std::vector<stored_address> collisions =
        FindAddressCollisions(BatchIpAddresses(input, selection.size()), selection, stored);
    ASSERT_EQ(collisions.size(), 1u);
    EXPECT_EQ(collisions[0].ip, "10.0.0.5");
    EXPECT_EQ(collisions[0].mac, "02:00:00:00:00:77");
}

TEST(BatchIpSender, EachDeviceIsToldOfItsMoveThenSentItsAddressAndTheCountIsLogged)
{
    // The log is opened in a temporary directory first because the sender writes its count to the
    // log file read back below.
    CTempDir program;
    ASSERT_TRUE(OpenLog(program.Path()));
    CRecordingRequestLink link;
    SendBatchIp(link, Devices(3), Range("10.0.0.1", "10.0.0.2"));
    // Calls come in pairs per device: "move" from the old to the new address, then "send" of
    // kMsgIpSet still addressed to the old one. Payload byte 4 is the last octet of the new
    // address.
    const std::vector<recorded_request> calls = link.Calls();
    ASSERT_EQ(calls.size(), 4u) << "the third device is beyond the range";
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(calls[2 * i].call, "move");
        EXPECT_EQ(calls[2 * i].ip, "10.9.0." + std::to_string(i + 1));
        EXPECT_EQ(calls[2 * i].newIp, "10.0.0." + std::to_string(i + 1));
        EXPECT_EQ(calls[2 * i + 1].call, "send");
        EXPECT_EQ(calls[2 * i + 1].msgType, kMsgIpSet);
        EXPECT_EQ(calls[2 * i + 1].ip, "10.9.0." + std::to_string(i + 1));
        EXPECT_EQ(calls[2 * i + 1].payload[4], i + 1);
    }
    EXPECT_NE(ReadTextFile(CurrentLogPath()).find("SendPacketMutilcast KAVRO_APIpSetReques sendCount:2"),
              std::string::npos);
}

// Each block is 14 bytes and all zero when off; switching on sets byte 0 for TransparentBridge and
// byte 1 for Tdma.
TEST(SwitchRequest, BlocksForBothSwitchesOnAndOffAndWhichDevicesHaveThem)
{
    std::array<uint8_t, 14> off{};
    EXPECT_EQ(SwitchBlock(DeviceSwitch::TransparentBridge, false), off);
    EXPECT_EQ(SwitchBlock(DeviceSwitch::Tdma, false), off);
    std::array<uint8_t, 14> bridgeOn{}, tdmaOn{};
    bridgeOn[0] = 1;
    tdmaOn[1] = 1;
    EXPECT_EQ(SwitchBlock(DeviceSwitch::TransparentBridge, true), bridgeOn);
    EXPECT_EQ(SwitchBlock(DeviceSwitch::Tdma, true), tdmaOn);

    // HasSwitch answers per switch from its two numbers; these rows fix the known yes and no
    // pairs.
    EXPECT_TRUE(HasSwitch(DeviceSwitch::TransparentBridge, 1, 1));
    EXPECT_FALSE(HasSwitch(DeviceSwitch::TransparentBridge, 4, 1));
    EXPECT_FALSE(HasSwitch(DeviceSwitch::TransparentBridge, 1, 6));
    EXPECT_TRUE(HasSwitch(DeviceSwitch::Tdma, 6, 5));
    EXPECT_FALSE(HasSwitch(DeviceSwitch::Tdma, 1, 1));

    CTempDir program;
    ASSERT_TRUE(OpenLog(program.Path()));
    // Turning the bridge off sends one request per device, each a 14-byte zero block of type
    // kMsgTransparentBridge with retransmit set, and one log line with data_len and the device
    // count.
    CRecordingRequestLink link;
    SendSwitch(link, Devices(2), DeviceSwitch::TransparentBridge, false);
    const std::vector<recorded_request> calls = link.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const recorded_request& call : calls)
    {
        EXPECT_EQ(call.msgType, kMsgTransparentBridge);
        EXPECT_EQ(call.payload, std::vector<uint8_t>(14, 0));
        EXPECT_TRUE(call.retransmit);
    }
    EXPECT_NE(ReadTextFile(CurrentLogPath())
                  .find("SendPacketMutilcast KAVRO_APTransparentBridgeRequest data_len:14, count:2)"),
              std::string::npos);
}
