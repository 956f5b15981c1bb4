// The file server control of an installed program, whose folder the user cannot write: the INI file
// and what the server says go to a folder of the user's, and the server is told where its INI is,
// as one argument even when the path holds a space.
#include "app/upgrade_server_control.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "common/wait_for.h"
#include "support/operate_file_ini.h"
#include "support/operate_system_info.h"

TEST(UpgradeServerControl, ASeparateDataFolderTakesTheIniAndTheWordsAndTheServerIsToldWhere)
{
    const COperateSystemInfo system;
    if (system.NeedsElevation())
        GTEST_SKIP() << "not root: the start would go through pkexec";
    CTempDir directory;
    const std::string service = directory.Path() + "opt/service/";
    const std::string data = directory.Path() + "state dir/service/";
    std::filesystem::create_directories(service);
    // Stands in for the server: says how it was called, and ends.
    WriteTextFile(service + "FileServer", "#!/bin/sh\necho \"called with $# words: $1|$2\"\n");
    std::filesystem::permissions(service + "FileServer", std::filesystem::perms::owner_all);
    const COperateFileIni ini;

    struct
    {
        std::string dataFolder;
        std::string iniPath;
        std::string said;
    } cases[] = {
        {"", service + "FileServer.ini", "called with 0 words: |"},
        {data, data + "FileServer.ini", "called with 2 words: --config|" + data + "FileServer.ini"},
    };
    for (const auto& c : cases)
    {
        CUpgradeServerControl control(system, ini, service, c.dataFolder);
        EXPECT_EQ(control.IniPath(), c.iniPath);
        std::string reason;
        ASSERT_TRUE(control.Configure("/srv/images", &reason)) << reason;
        EXPECT_EQ(ReadTextFile(c.iniPath), "[SERVER]\nDirectory=/srv/images\n");
        ASSERT_TRUE(control.Start(&reason)) << reason;
        EXPECT_TRUE(WaitFor([&] { return control.FailureReason() == c.said; }, std::chrono::seconds(5)))
            << control.FailureReason();
        // It never said it serves, so it is not taken for a running server.
        EXPECT_FALSE(control.IsRunning());
        control.Stop();
    }
}
