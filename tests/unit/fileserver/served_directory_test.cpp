/*
 * Checks CServedDirectory, which opens a folder once and then opens files by name beneath it. A
 * served file comes back with an fd and a size; a refused one comes back with a TFTP error code
 * and message. The cases mix names that stay inside the folder with names and links that lead out,
 * non-regular files and missing ones.
 */
#include "fileserver/served_directory.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "fileserver/tftp_packet.h"

namespace
{

namespace fs = std::filesystem;

// Reads until read() returns 0 at end of file or a negative value on error.
std::string ReadAll(int fd)
{
    std::string content;
    char chunk[256];
    for (ssize_t got; (got = read(fd, chunk, sizeof(chunk))) > 0;)
        content.append(chunk, static_cast<size_t>(got));
    return content;
}

} // namespace

// A served folder beside a secret, with links that stay inside and links that lead out.
TEST(ServedDirectory, ServesRegularFilesBeneathTheFolderOnly)
{
    CTempDir temp;
    // A folder inside the temp folder, so secret.txt sits just outside it.
    const std::string served = temp.Path() + "served/";
    WriteTextFile(temp.Path() + "secret.txt", "secret");
    WriteTextFile(served + "a.bin", "firmware");
    WriteTextFile(served + "sub/b.bin", "inner");
    WriteTextFile(served + "..hidden", "dots in a name");
    // Links that lead out by absolute path, by relative path, to the parent folder and to a
    // device; then links that stay inside, and one dangling link.
    fs::create_symlink(temp.Path() + "secret.txt", served + "out-absolute");
    fs::create_symlink("../secret.txt", served + "out-relative");
    fs::create_symlink("..", served + "up");
    fs::create_symlink("/dev/null", served + "device");
    fs::create_symlink("a.bin", served + "in");
    fs::create_symlink("../a.bin", served + "sub/in-parent");
    fs::create_symlink("missing.bin", served + "dangling");
    // A named pipe, which is not a regular file.
    ASSERT_EQ(mkfifo((served + "pipe").c_str(), 0600), 0);

    CServedDirectory directory;
    ASSERT_TRUE(directory.Open(served));

    struct Case
    {
        std::string name;
        uint16_t error; // 0: served
        std::string content;
    };
    // Error 0 means the file is served with the given content. ".." in a name is refused even
    // where it would come back inside (sub/../a.bin), while links are followed as long as they end
    // beneath the folder.
    const std::vector<Case> cases = {
        {"a.bin", 0, "firmware"},
        {"./a.bin", 0, "firmware"},
        {"sub/b.bin", 0, "inner"},
        {"..hidden", 0, "dots in a name"},
        {"in", 0, "firmware"},
        {"sub/in-parent", 0, "firmware"},
        {"../secret.txt", TFTP_ERR_ACCESS, ""},
        {"sub/../../secret.txt", TFTP_ERR_ACCESS, ""},
        {"sub/../a.bin", TFTP_ERR_ACCESS, ""},
        {"..", TFTP_ERR_ACCESS, ""},
        {temp.Path() + "secret.txt", TFTP_ERR_ACCESS, ""},
        {"/etc/passwd", TFTP_ERR_ACCESS, ""},
        {"out-absolute", TFTP_ERR_ACCESS, ""},
        {"out-relative", TFTP_ERR_ACCESS, ""},
        {"up/secret.txt", TFTP_ERR_ACCESS, ""},
        {"device", TFTP_ERR_ACCESS, ""},
        {std::string("a.bin\0/../secret.txt", 20), TFTP_ERR_ACCESS, ""},
        {"", TFTP_ERR_ACCESS, ""},
        {"sub", TFTP_ERR_ACCESS, ""},
        {".", TFTP_ERR_ACCESS, ""},
        {"pipe", TFTP_ERR_ACCESS, ""},
        {"missing.bin", TFTP_ERR_NOT_FOUND, ""},
        {"dangling", TFTP_ERR_NOT_FOUND, ""},
        {"a.bin/", TFTP_ERR_NOT_FOUND, ""},
        {"sub/missing/x", TFTP_ERR_NOT_FOUND, ""},
    };
    for (const Case& c : cases)
    {
        const served_file file = directory.OpenFile(c.name);
        EXPECT_EQ(file.errorCode, c.error) << c.name << ": " << file.errorMessage;
        EXPECT_EQ(file.Ok(), c.error == 0) << c.name;
        if (file.Ok())
        {
            // The reported size must match the bytes read through the returned fd.
            EXPECT_EQ(file.size, c.content.size()) << c.name;
            EXPECT_EQ(ReadAll(file.fd.Get()), c.content) << c.name;
        }
    }
}

TEST(ServedDirectory, OpenFailsForAMissingFolder)
{
    CTempDir temp;
    CServedDirectory directory;
    // A missing path and a plain file both fail to open, and a failed Open leaves the directory
    // closed.
    EXPECT_FALSE(directory.Open(temp.Path() + "none"));
    EXPECT_FALSE(directory.IsOpen());
    WriteTextFile(temp.Path() + "file", "x");
    EXPECT_FALSE(directory.Open(temp.Path() + "file"));
}
