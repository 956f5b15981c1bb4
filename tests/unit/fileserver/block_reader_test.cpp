/*
 * Checks CBlockReader, which fills caller-sized blocks from a file descriptor and, in netascii
 * mode, sends each "\n" as "\r\n" and each lone "\r" as "\r\0", even when the pair falls across
 * two blocks.
 */
#include "fileserver/block_reader.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "support/unique_fd.h"

namespace
{

// The file read whole in blocks of size; every block but the last must be full.
std::string ReadInBlocks(const std::string& path, bool netascii, size_t size)
{
    CUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    CBlockReader reader(fd.Get(), netascii);
    std::string result;
    std::vector<uint8_t> block(size);
    while (true)
    {
        // An empty optional means the read failed; the marker text then makes the comparison fail
        // visibly.
        const std::optional<size_t> got = reader.Read(block.data(), size);
        if (!got)
            return "read error";
        result.append(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(*got));
        // A short block, including an empty one, ends the file, so a file whose length is a whole
        // number of blocks ends with an empty read.
        if (*got < size)
            return result;
    }
}

} // namespace

TEST(BlockReader, NetasciiTurnsLineEndsIntoPairsAcrossBlockEdges)
{
    struct Case
    {
        std::string file;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"a\nb", "a\r\nb"},
        {"a\rb", std::string("a\r\0b", 4)},
        {"a\r\nb\n", std::string("a\r\0\r\nb\r\n", 8)},
        {"\n\n\r", std::string("\r\n\r\n\r\0", 6)},
        {std::string(70000, 'x') + "\n", std::string(70000, 'x') + "\r\n"},
    };
    CTempDir temp;
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const std::string path = temp.Path() + "f" + std::to_string(i);
        WriteTextFile(path, cases[i].file);
        // Block sizes that split a pair between two blocks, and one that holds everything.
        for (size_t size : {size_t{1}, size_t{2}, size_t{3}, size_t{512}, size_t{65464}})
        {
            // Each size is read in both modes; octet must return the file's bytes unchanged.
            EXPECT_EQ(ReadInBlocks(path, true, size), cases[i].sent) << i << " in blocks of " << size;
            EXPECT_EQ(ReadInBlocks(path, false, size), cases[i].file) << i << " octet, blocks of " << size;
        }
    }
}
