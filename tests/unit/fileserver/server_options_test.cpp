/*
 * Checks the file server's start-up settings. ParseServerArguments turns the command line into a
 * port, a config path and a help flag, or it writes an error text. ReadServedDirectory takes the
 * served folder from the SERVER section of the INI file.
 */
#include "fileserver/server_options.h"

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "support/operate_file_ini.h"

TEST(ServerOptions, ArgumentsTakeAConfigAndAPort)
{
    std::string error;
    // With no arguments the port is 69 and there is no config path.
    const auto none = ParseServerArguments({}, &error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->port, 69);
    EXPECT_TRUE(none->configPath.empty());
    EXPECT_FALSE(none->help);

    const auto both = ParseServerArguments({"--port", "6969", "--config", "/x/FileServer.ini"}, &error);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->port, 6969);
    EXPECT_EQ(both->configPath, "/x/FileServer.ini");
    EXPECT_TRUE(ParseServerArguments({"--help"}, &error)->help);

    struct Case
    {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Each refused command line must fail and set exactly this error text. The port must be
    // decimal digits from 1 to 65535.
    const std::vector<Case> refused = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "0"}, "--port takes a number from 1 to 65535, not 0"},
        {{"--port", "65536"}, "--port takes a number from 1 to 65535, not 65536"},
        {{"--port", "69x"}, "--port takes a number from 1 to 65535, not 69x"},
        {{"--port", "-1"}, "--port takes a number from 1 to 65535, not -1"},
        {{"--directory", "/srv"}, "unknown option --directory"},
    };
    for (const Case& c : refused)
    {
        EXPECT_FALSE(ParseServerArguments(c.arguments, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ServerOptions, ServedDirectoryComesFromTheIniAsTheToolWritesIt)
{
    CTempDir temp;
    const std::string ini = temp.Path() + "service/FileServer.ini";
    const COperateFileIni writer;
    std::string error;

    // A missing INI file is reported with its path.
    EXPECT_FALSE(ReadServedDirectory(ini, &error));
    EXPECT_EQ(error, "cannot read " + ini);

    // A CRLF file that has the key only in another section still fails.
    WriteTextFile(ini, "[OTHER]\r\nDirectory=/elsewhere\r\n");
    EXPECT_FALSE(ReadServedDirectory(ini, &error));
    EXPECT_EQ(error, "no Directory in section SERVER of " + ini);

    // The value is written with the same writer the tool uses, and spaces in it are kept.
    ASSERT_TRUE(writer.WriteValue("SERVER", "Directory", "/home/user/firmware folder", ini));
    EXPECT_EQ(ReadServedDirectory(ini, &error), "/home/user/firmware folder");

    // A relative folder counts from the INI file's folder, not from wherever the server was started.
    ASSERT_TRUE(writer.WriteValue("SERVER", "Directory", "images", ini));
    EXPECT_EQ(ReadServedDirectory(ini, &error), temp.Path() + "service/images");

    // An empty Directory counts as no folder.
    ASSERT_TRUE(writer.WriteValue("SERVER", "Directory", "", ini));
    EXPECT_FALSE(ReadServedDirectory(ini, &error));
}
