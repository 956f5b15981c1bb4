// fieldmate-cli upgrade against simulated devices through the tool's own service/FileServer: two
// devices fetch the whole file, flash it and come back with the new version, and the server is gone
// afterwards; a file refused by the checks sends nothing; a file that changed after the checks
// makes the devices report Upgrade fail, and a device of another model is refused; a file server
// that cannot bind its port is named with its reason and nothing is sent.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "lan/cli_lan_support.h"
#include "lan/sim_state.h"
#include "protocol/message_types.h"

namespace
{

const std::string kFirst = "02:46:4d:00:00:01";
const std::string kSecond = "02:46:4d:00:00:02";
const std::string kThird = "02:46:4d:00:00:03";

int Requests(const nlohmann::json& device, uint16_t type)
{
    return device["requests"].value(std::to_string(type), 0);
}

// Bytes that differ from block to block, so a block sent twice or left out changes the checksum.
std::string FirmwareBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 512) & 0xff);
    return bytes;
}

// As the simulator writes it: FNV-1a, 64 bits, in hexadecimal.
std::string Fnv1a(const std::string& bytes)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<uint8_t>(byte)) * 0x100000001b3ULL;
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

class CliUpgradeLan : public CliLan
{
protected:
    nlohmann::json DumpedState()
    {
        EXPECT_EQ(m_lan->Run("", {kSim, "control", m_control, "dump"}), 0);
        return SimState();
    }

    std::string WriteFirmware(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(m_program.Path() + "images");
        const std::string path = m_program.Path() + "images/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Nothing of the file server is left in the tool host: no process of its name, nothing on port 69.
    void ExpectServerGone()
    {
        std::string output;
        EXPECT_EQ(m_lan->Run("tool", {"pgrep", "-x", "FileServer"}, &output), 1) << output;
        ASSERT_EQ(m_lan->Run("tool", {"ss", "-Hnlu", "sport", "=", ":69"}, &output), 0);
        EXPECT_EQ(output, "");
    }
};

TEST_F(CliUpgradeLan, TwoDevicesFetchTheWholeFileFlashItAndComeBackWithTheNewVersion)
{
    StartLan();
    StartSim({"--count", "2", "--models", "263", "--heartbeat-interval", "2", "--flash-seconds", "1",
              "--reboot-silence", "8"});
    // More than one block number byte's worth of blocks, and not a whole number of them.
    const std::string bytes = FirmwareBytes(300 * 1024 + 77);
    const std::string firmware = WriteFirmware("fw-5.9.1.bin", bytes);
    std::string output;
    ASSERT_EQ(RunCli({"upgrade", firmware, kFirst, "02-46-4D-00-00-02", "--format", "json"}, &output), 0) << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 2u) << output;
    const nlohmann::json state = DumpedState();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string mac = "02:46:4d:00:00:0" + std::to_string(i + 1);
        EXPECT_EQ(rows[i]["mac"], mac);
        EXPECT_EQ(rows[i]["ip"], "10.77.1." + std::to_string(i + 1));
        EXPECT_EQ(rows[i]["result"], "done") << output;
        EXPECT_NE(Text(rows[i]["detail"])
                      .find("fetched fw-5.9.1.bin, reported Upgrade success, restarted and found again with "
                            "version V5.9.1"),
                  std::string::npos)
            << output;
        const nlohmann::json device = SimDeviceOf(state, mac);
        EXPECT_EQ(device["version"], "V5.9.1") << mac;
        EXPECT_EQ(device["image"]["fetches"], 1) << mac;
        EXPECT_EQ(device["image"]["file"], "fw-5.9.1.bin") << mac;
        EXPECT_EQ(device["image"]["bytes"], bytes.size()) << mac;
        EXPECT_EQ(device["image"]["fnv1a64"], Fnv1a(bytes)) << mac;
        // One order and one start each: the one fetch above shows it. The link resends the same
        // datagram when its answer comes late (a loaded machine), up to its three retries.
        EXPECT_GE(Requests(device, kMsgUpgradeRequest), 1) << mac;
        EXPECT_LE(Requests(device, kMsgUpgradeRequest), 4) << mac;
        EXPECT_GE(Requests(device, kMsgUpgradeStart), 1) << mac;
        EXPECT_LE(Requests(device, kMsgUpgradeStart), 4) << mac;
        EXPECT_LT(device.value("up_time", 1000), 60) << mac;
    }
    ExpectServerGone();
    // The server was told the file's folder, and said it served it.
    std::ifstream ini(m_program.Path() + "service/FileServer.ini");
    const std::string iniText((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    const std::string folder = std::filesystem::canonical(m_program.Path() + "images").string();
    EXPECT_NE(iniText.find("Directory=" + folder), std::string::npos) << iniText;
    std::ifstream log(m_program.Path() + "service/FileServer.log");
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logText.find("FileServer: serving " + folder + " on UDP port 69"), std::string::npos) << logText;
}

TEST_F(CliUpgradeLan, RefusedFilesSendNothingAndAFileChangedAfterItsCheckFailsOnTheDevices)
{
    StartLan();
    // Devices 1 and 3 of one model, device 2 of another.
    StartSim({"--count", "3", "--models", "263,5", "--heartbeat-interval", "2", "--flash-seconds", "1",
              "--reboot-silence", "8"});

    // The checks run before any search: nothing reaches a device and no server starts.
    const struct
    {
        std::string file;
        std::string message;
    } refusals[] = {
        {m_program.Path() + "images/missing.bin", "fieldmate-cli: Cannot open the upgrade file!"},
        {WriteFirmware("fw.Bin", FirmwareBytes(100)), "fieldmate-cli: Upgrade file is not .bin file!"},
        {WriteFirmware("empty.bin", ""), "fieldmate-cli: Upgrade file is empty!"},
    };
    for (const auto& refusal : refusals)
    {
        std::string output;
        EXPECT_EQ(RunCli({"upgrade", refusal.file, kFirst}, &output), 2) << output;
        EXPECT_NE(output.find(refusal.message), std::string::npos) << output;
    }
    EXPECT_EQ(Requests(SimDeviceOf(DumpedState(), kFirst), kMsgDiscover), 0);
    EXPECT_FALSE(std::filesystem::exists(m_program.Path() + "service/FileServer.ini"));

    // The file is cut to half after its check: the devices fetch fewer bytes than the order announced.
    const std::string bytes = FirmwareBytes(64 * 1024);
    const std::string firmware = WriteFirmware("fw-6.0.0.bin", bytes);
    CLanProcess cli =
        m_lan->Start("tool", Cli({"upgrade", firmware, kFirst, kSecond, kThird, "--format", "json"}), Environment());
    ASSERT_TRUE(WaitFor([this] { return Requests(SimDeviceOf(DumpedState(), kFirst), kMsgDiscover) > 0; }, 20s))
        << cli.Output();
    std::filesystem::resize_file(firmware, bytes.size() / 2);
    ASSERT_EQ(cli.Wait(120s), 5) << cli.Output();
    const nlohmann::json rows = JsonOutput(cli.Output());
    ASSERT_EQ(rows.size(), 3u) << cli.Output();
    EXPECT_EQ(rows[0]["result"], "failed") << cli.Output();
    EXPECT_NE(Text(rows[0]["detail"]).find("reported Upgrade fail"), std::string::npos) << cli.Output();
    EXPECT_EQ(rows[1]["result"], "refused") << cli.Output();
    EXPECT_NE(Text(rows[1]["detail"]).find("is not the model to upgrade"), std::string::npos) << cli.Output();
    EXPECT_EQ(rows[2]["result"], "failed") << cli.Output();

    const nlohmann::json state = DumpedState();
    for (const std::string& mac : {kFirst, kThird})
    {
        const nlohmann::json device = SimDeviceOf(state, mac);
        EXPECT_EQ(device["image"]["bytes"], bytes.size() / 2) << mac;
        EXPECT_EQ(Requests(device, kMsgUpgradeStart), 0) << mac << ": a failed device is not told to flash";
        EXPECT_NE(device["version"], "V6.0.0") << mac;
    }
    EXPECT_EQ(Requests(SimDeviceOf(state, kSecond), kMsgUpgradeRequest), 0);
    ExpectServerGone();
}

TEST_F(CliUpgradeLan, AFileServerThatCannotBindItsPortIsNamedAndNothingIsSent)
{
    StartLan();
    StartSim({"--count", "1", "--models", "263"});
    // Another program holds the port: it is no server of ours, so it is left running.
    CLanProcess holder = m_lan->Start("tool", {"python3", "-c",
                                               "import socket, time\n"
                                               "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                                               "s.bind(('', 69))\n"
                                               "print('bound', flush=True)\n"
                                               "time.sleep(600)\n"});
    ASSERT_TRUE(WaitFor([&holder] { return holder.Output().find("bound") != std::string::npos; }, 10s))
        << holder.Output();
    const std::string firmware = WriteFirmware("fw-5.9.1.bin", FirmwareBytes(4096));
    std::string output;
    EXPECT_EQ(RunCli({"upgrade", firmware, kFirst, "--format", "json"}, &output), 5) << output;
    const std::string message = "The file server did not start: cannot bind UDP port 69: Address already in use";
    EXPECT_NE(output.find("fieldmate-cli: " + message), std::string::npos) << output;
    const nlohmann::json rows = JsonOutput(output);
    ASSERT_EQ(rows.size(), 1u) << output;
    EXPECT_EQ(rows[0]["result"], "refused") << output;
    EXPECT_EQ(rows[0]["detail"], "nothing sent: " + message) << output;
    EXPECT_EQ(Requests(SimDeviceOf(DumpedState(), kFirst), kMsgUpgradeRequest), 0);
    EXPECT_TRUE(holder.Running());
    std::string left;
    EXPECT_EQ(m_lan->Run("tool", {"pgrep", "-x", "FileServer"}, &left), 1) << left;
}

} // namespace
