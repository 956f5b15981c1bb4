// The arguments of set-ip, transparent-bridge and tdma: what each takes, what it refuses before
// anything starts.
#include <gtest/gtest.h>

#include "cli/cli_options.h"

namespace
{

const std::string kMac = "02:46:4d:00:00:01";
const std::string kOther = "02:46:4d:00:00:02";

TEST(CliBatchArguments, SetIpTakesTheRangeAndKeepsWhatIsNotGiven)
{
    const CliParseResult parsed = ParseCliArguments({"set-ip", "02-46-4D-00-00-02", kMac, "--first", "10.77.2.254",
                                                     "--last", "10.77.3.10", "--gateway", "", "--force"});
    ASSERT_TRUE(parsed.options) << parsed.output;
    const CliOptions& options = *parsed.options;
    EXPECT_EQ(options.command, CliCommand::SetIp);
    EXPECT_EQ(options.seconds, 30);
    EXPECT_EQ(options.macs, (std::vector<std::string>{kOther, kMac})) << "in the order named";
    EXPECT_EQ(options.range.first, "10.77.2.254");
    EXPECT_EQ(options.range.last, "10.77.3.10");
    EXPECT_EQ(options.range.gateway, "") << "given empty: unset";
    EXPECT_FALSE(options.range.mask.has_value()) << "not given: the first device's";
    EXPECT_FALSE(options.range.dns1.has_value());
    EXPECT_TRUE(options.force);
    EXPECT_FALSE(ParseCliArguments({"set-ip", kMac, "--first", "10.77.2.1"}).options->force);
}

TEST(CliBatchArguments, SwitchesTakeTheirStateFirst)
{
    for (const char* command : {"transparent-bridge", "tdma"})
    {
        SCOPED_TRACE(command);
        const CliParseResult on = ParseCliArguments({command, "on", kMac, kOther, "--format", "json"});
        ASSERT_TRUE(on.options) << on.output;
        EXPECT_TRUE(on.options->on);
        EXPECT_EQ(on.options->macs, (std::vector<std::string>{kMac, kOther}));
        EXPECT_EQ(on.options->seconds, 20);
        EXPECT_EQ(on.options->format, OutputFormat::Json);
        const CliParseResult off = ParseCliArguments({command, "off", kMac});
        ASSERT_TRUE(off.options) << off.output;
        EXPECT_FALSE(off.options->on);
    }
    EXPECT_EQ(ParseCliArguments({"transparent-bridge", "on", kMac}).options->command, CliCommand::TransparentBridge);
    EXPECT_EQ(ParseCliArguments({"tdma", "on", kMac}).options->command, CliCommand::Tdma);
}

TEST(CliBatchArguments, RefusedBeforeAnythingStarts)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string says;
    };
    const Case cases[] = {
        {{"set-ip", kMac}, "--first is required"},
        {{"set-ip", "--first", "10.77.2.1"}, "MAC"},
        {{"set-ip", kMac, "--first", "10.77.2.300"}, "not an IPv4 address: 10.77.2.300"},
        {{"set-ip", kMac, "--first", "10.77.2.1", "--mask", "255.255.0"}, "not an IPv4 address: 255.255.0"},
        {{"set-ip", kMac, "--first", "10.77.2.1", "--dns1", "dns.example"}, "not an IPv4 address"},
        {{"set-ip", kMac, "10.77.2.1", "--first", "10.77.2.1"}, "not a MAC address: 10.77.2.1"},
        {{"set-ip", kMac, "--first", "010.77.2.1"}, "not an IPv4 address: 010.77.2.1"},
        {{"set-ip", kMac, kMac, "--first", "10.77.2.1"}, "device named twice"},
        {{"set-ip", kMac, "ip=10.77.2.1", "--first", "10.77.2.1"}, "not a MAC address"},
        {{"transparent-bridge", kMac}, "the first argument is on or off"},
        {{"tdma", "enable", kMac}, "the first argument is on or off, not enable"},
        {{"tdma", "on"}, "no device named (on|off MAC...)"},
        {{"tdma", "on", kMac, "off"}, "not a MAC address: off"},
        {{"tdma", "on", kMac, "--force"}, "--force"},
        {{"transparent-bridge", "on", kMac, "--seconds", "0"}, "usage: fieldmate-cli transparent-bridge"},
    };
    for (const Case& test : cases)
    {
        std::string shown;
        for (const std::string& argument : test.arguments)
            shown += argument + " ";
        const CliParseResult result = ParseCliArguments(test.arguments);
        EXPECT_EQ(result.exitCode, kExitUsage) << shown;
        EXPECT_FALSE(result.options.has_value()) << shown;
        EXPECT_NE(result.output.find(test.says), std::string::npos) << shown << "\n" << result.output;
    }
    EXPECT_NE(ParseCliArguments({"--help"}).output.find("set-ip"), std::string::npos);
}

} // namespace
