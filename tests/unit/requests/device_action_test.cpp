// Reboot and restore of many devices: who goes first, and the pause between.
#include "requests/device_action.h"

#include <gtest/gtest.h>

#include "common/recording_request_link.h"
#include "protocol/message_types.h"

namespace
{

// Records the pause among the sends, so the order of both shows in one list.
class CActionRecorder : public CRecordingRequestLink
{
public:
    // Logs the target address before delegating. Pauses pushed by a test's pause callback then
    // land in the same list, in true order with the sends.
    bool SendPacketMutilcast(const std::string& ip, uint16_t msgType, const void* payload, size_t length,
                             const std::string& mac, bool retransmit) override
    {
        order.push_back(ip);
        return CRecordingRequestLink::SendPacketMutilcast(ip, msgType, payload, length, mac, retransmit);
    }
    std::vector<std::string> order;
};

const std::vector<selection_entry> kSelection = {
    {"10.0.0.1", "02:00:00:00:00:01", 1},
    {"10.0.0.2", "02:00:00:00:00:02", 1}, // stations are bridged to it
    {"10.0.0.3", "02:00:00:00:00:03", 1},
    {"10.0.0.4", "02:00:00:00:00:04", 1}, // and to it
};

// Stands in for the station lookup: SendDeviceAction sends the devices for which this returns true
// first.
bool Bridged(const std::string& mac)
{
    return mac == "02:00:00:00:00:02" || mac == "02:00:00:00:00:04";
}

} // namespace

TEST(DeviceAction, AccessPointsOfBridgedStationsGoFirstThenThePauseThenTheRest)
{
    for (const uint16_t type : {kMsgReboot, kMsgRestore})
    {
        CActionRecorder link;
        // The pause callback only records itself. The expected order shows the bridged devices in
        // selection order, then one pause, then the others in selection order.
        SendDeviceAction(link, type, kSelection, Bridged, {}, [&](std::stop_token) { link.order.push_back("pause"); });
        EXPECT_EQ(link.order, (std::vector<std::string>{"10.0.0.2", "10.0.0.4", "pause", "10.0.0.1", "10.0.0.3"}));
        for (const recorded_request& call : link.Calls())
        {
            EXPECT_EQ(call.msgType, type);
            // Reboot and restore carry no payload, and every request asks for retransmission.
            EXPECT_TRUE(call.payload.empty());
            EXPECT_TRUE(call.retransmit);
        }
    }
}

TEST(DeviceAction, WithoutAPauseOfItsOwnItWaitsTheLeadAndAStopDuringThePauseEndsTheAction)
{
    CActionRecorder link;
    // Without a pause callback the built-in wait runs; it adds nothing to order, so only the four
    // sends show.
    SendDeviceAction(link, kMsgReboot, kSelection, Bridged);
    EXPECT_EQ(link.order, (std::vector<std::string>{"10.0.0.2", "10.0.0.4", "10.0.0.1", "10.0.0.3"}));

    std::stop_source stop;
    CActionRecorder stopped;
    // A stop requested from inside the pause ends the action, so the two devices left after it are
    // never sent.
    SendDeviceAction(stopped, kMsgReboot, kSelection, Bridged, stop.get_token(),
                     [&](std::stop_token) { stop.request_stop(); });
    EXPECT_EQ(stopped.order, (std::vector<std::string>{"10.0.0.2", "10.0.0.4"}));
}
