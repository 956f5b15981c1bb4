/*
 * Exercises the logging module in temporary folders: OpenLog makes a Logs folder and a file named
 * by local time, LOG_INFO, LOG_ERROR and WriteLog append CRLF-ended lines to it, and the helpers
 * read those lines back and check them with regular expressions. Each test opens its own log
 * before writing, and writes go to the file of the latest OpenLog. The LogRepeats fixture installs
 * a test clock before opening, so the folding of repeated lines can be driven in exact
 * milliseconds, and hands the clock back afterwards. The size budget, the pruning of old files and
 * the file name rules come last.
 */
#include "support/log.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "support/log_files.h"

namespace
{

// Every line must end in CRLF; text after the last CRLF fails the calling test and is not
// returned, so a line cut short shows up as a failure.
std::vector<std::string> SplitCrlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

std::string LogText(const CTempDir& directory)
{
    // Each test writes one log in a fresh folder, so exactly one file is expected; when there is
    // none, an empty text is returned.
    const std::vector<std::string> files = ListLogFiles(directory.Path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::string() : ReadTextFile(files[0]);
}

} // namespace

TEST(Log, LineCarriesTimeLevelThreadLocationAndMessage)
{
    CTempDir directory;
    ASSERT_TRUE(OpenLog(directory.Path()));
    // The expected value is the line of the LOG_ERROR call below, so the macro must record its
    // caller's line.
    const int errorLine = __LINE__ + 1;
    EXPECT_TRUE(LOG_ERROR("socket bind fail %d", 9785));
    // WriteLog takes the function text, a level, a line and a printf format; level 7 shows how a
    // level other than the error level is written.
    EXPECT_TRUE(WriteLog("int Sample(int)", 7, 12, "level %d", 7));
    EXPECT_TRUE(LOG_INFO("%s", "text with %s and %d inside"));

    const std::vector<std::string> files = ListLogFiles(directory.Path());
    ASSERT_EQ(files.size(), 1u);
    // The name is fourteen digits of local time, from the year down to the second, in the same
    // format the next test builds with strftime.
    EXPECT_TRUE(std::regex_search(files[0], std::regex("/Logs/[0-9]{14}\\.log$"))) << files[0];

    const std::vector<std::string> lines = SplitCrlfLines(ReadTextFile(files[0]));
    ASSERT_EQ(lines.size(), 3u);
    // Groups: 1 is the level, 2 the thread id, 3 the function text, 4 the line and 5 the message;
    // the time carries four digits after the seconds.
    const std::regex format("\\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{4}\\]"
                            "\\[(INFO|ERROR)\\]\\[ThreadID: ([0-9]+)\\]\\[(.+):([0-9]+)\\](.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, format)) << lines[0];
    EXPECT_EQ(match[1], "ERROR");
    // gettid gives the kernel's id for the calling thread, and the line must carry exactly that
    // number.
    EXPECT_EQ(match[2], std::to_string(gettid()));
    EXPECT_NE(match[3].str().find("Log_LineCarriesTimeLevelThreadLocationAndMessage_Test::TestBody()"),
              std::string::npos)
        << match[3];
    EXPECT_EQ(match[4], std::to_string(errorLine));
    EXPECT_EQ(match[5], "socket bind fail 9785");

    ASSERT_TRUE(std::regex_match(lines[1], match, format)) << lines[1];
    EXPECT_EQ(match[1], "INFO") << "any level but 1 is information";
    EXPECT_EQ(match[3], "int Sample(int)");
    EXPECT_EQ(match[4], "12");

    ASSERT_TRUE(std::regex_match(lines[2], match, format)) << lines[2];
    // The message is formatted once, so the % signs inside the argument come out as written.
    EXPECT_EQ(match[5], "text with %s and %d inside");
}

TEST(Log, LogsThatIsAPlainFileTurnsLoggingOff)
{
    CTempDir directory;
    // A plain file where the Logs folder belongs makes OpenLog fail; after that, writes return
    // false, no path is current, and the file keeps its text.
    WriteTextFile(directory.Path() + "Logs", "not a folder");
    EXPECT_FALSE(OpenLog(directory.Path()));
    EXPECT_FALSE(LOG_INFO("lost"));
    EXPECT_EQ(CurrentLogPath(), "");
    EXPECT_EQ(ReadTextFile(directory.Path() + "Logs"), "not a folder");
}

TEST(Log, TwoOpeningsInOneSecondMakeTwoFiles)
{
    CTempDir directory;
    // Names for this second and the next few are taken, as by a run started in the same second.
    const time_t now = time(nullptr);
    std::vector<std::string> taken;
    for (time_t second = now; second < now + 3; ++second)
    {
        tm local{};
        localtime_r(&second, &local);
        char name[32];
        strftime(name, sizeof(name), "%Y%m%d%H%M%S", &local);
        taken.push_back(directory.Path() + "Logs/" + name);
        WriteTextFile(taken.back() + ".log", "earlier run\r\n");
    }
    ASSERT_TRUE(OpenLog(directory.Path()));
    EXPECT_TRUE(LOG_INFO("second run"));
    const std::string second = CurrentLogPath();
    // Dropping the 6 characters of "-1.log" must leave one of the taken names, which shows the
    // suffix went onto the name of this run's own second.
    EXPECT_TRUE(std::find(taken.begin(), taken.end(), second.substr(0, second.size() - 6)) != taken.end()) << second;
    EXPECT_TRUE(second.ends_with("-1.log")) << second;
    ASSERT_TRUE(OpenLog(directory.Path()));
    EXPECT_TRUE(LOG_INFO("third run"));
    EXPECT_NE(CurrentLogPath(), second);
    for (const std::string& path : taken)
        EXPECT_EQ(ReadTextFile(path + ".log"), "earlier run\r\n");
    EXPECT_NE(ReadTextFile(second).find("second run"), std::string::npos);
    // The three earlier files plus the files of the second and third runs make five.
    EXPECT_EQ(ListLogFiles(directory.Path()).size(), 5u);
}

TEST(Log, LinesFromManyThreadsStayWhole)
{
    CTempDir directory;
    ASSERT_TRUE(OpenLog(directory.Path()));
    // Eight threads write 200 lines each, 1600 in all; every line must end in ":" and the 300-byte
    // payload, so a line torn apart by another thread fails the ending checks.
    const std::string payload(300, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&payload, t]
            {
                for (int i = 0; i < 200; ++i)
                    LOG_INFO("%d:%d:%s", t, i, payload.c_str());
            });
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = SplitCrlfLines(LogText(directory));
    ASSERT_EQ(lines.size(), 1600u);
    std::set<std::string> seen;
    for (const std::string& line : lines)
    {
        const size_t end = line.rfind(':' + payload);
        ASSERT_NE(end, std::string::npos) << line;
        ASSERT_EQ(end + 1 + payload.size(), line.size()) << line;
        // The payload holds no ']', so the text between the header's last ']' and the payload is
        // "t:i", which is unique to each write; 1600 distinct values mean no line was lost or
        // merged.
        seen.insert(line.substr(line.rfind(']') + 1, end - line.rfind(']') - 1));
    }
    EXPECT_EQ(seen.size(), 1600u);
}

namespace
{

// Advance only moves this clock forward and nothing resets it, so each fixture test carries on
// from where the previous one stopped.
std::chrono::steady_clock::time_point g_fakeNow{std::chrono::hours(1)};

std::chrono::steady_clock::time_point FakeNow()
{
    return g_fakeNow;
}

// The log's clock is the test's for the life of the fixture.
class LogRepeats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is installed before the log opens; TearDown hands it back by passing nullptr,
        // so later tests do not run on this frozen clock.
        SetLogClock(FakeNow);
        ASSERT_TRUE(OpenLog(m_directory.Path()));
    }
    void TearDown() override { SetLogClock(nullptr); }

    static void Advance(std::chrono::milliseconds step) { g_fakeNow += step; }
    std::vector<std::string> Lines() { return SplitCrlfLines(LogText(m_directory)); }

    CTempDir m_directory;
};

bool EndsWith(const std::string& line, const std::string& end)
{
    // The size check comes first so that the start position given to compare cannot wrap below
    // zero.
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST_F(LogRepeats, BurstOfIdenticalLinesIsOneLineAndOneSummary)
{
    // Each of the 1000 writes comes 5 ms after the last, well within a second, so only the first
    // is written and the other 999 are counted; WriteLog still returns true for them.
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_TRUE(WriteLog("void Flood()", LOG_LEVEL_INFO, 10, "drop msg_type:%d", 9));
        Advance(std::chrono::milliseconds(5));
    }
    // A second after the last repeat the burst has ended; the next line brings its summary.
    Advance(std::chrono::milliseconds(1000));
    // This write first brings out the summary, under the burst's function, line and INFO level,
    // and is then written itself, giving three lines.
    EXPECT_TRUE(WriteLog("void Other()", LOG_LEVEL_INFO, 20, "after the burst"));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(EndsWith(lines[0], "[void Flood():10]drop msg_type:9")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[1], "[void Flood():10]\xE2\x80\xA6 999 more like this")) << lines[1];
    EXPECT_NE(lines[1].find("[INFO]"), std::string::npos);
    EXPECT_TRUE(EndsWith(lines[2], "after the burst")) << lines[2];

    // Repeats that lie a second or more apart are each written.
    for (int i = 0; i < 3; ++i)
    {
        WriteLog("void Slow()", LOG_LEVEL_ERROR, 30, "slow");
        Advance(std::chrono::milliseconds(1000));
    }
    EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(LogRepeats, OnlyTheSameMessageFromTheSamePlaceIsARepeat)
{
    for (int i = 0; i < 4; ++i)
    {
        WriteLog("void A()", LOG_LEVEL_INFO, 1, "heartbeat ack mac:%d", i); // other messages: all written
        WriteLog("void A()", LOG_LEVEL_INFO, 2, "same text");               // another line of A
        WriteLog("void B()", LOG_LEVEL_INFO, 2, "same text");               // another place
        WriteLog("void B()", LOG_LEVEL_ERROR, 2, "same text");              // another level
    }
    // The end of the run writes the summaries still counting.
    FlushLogRepeats();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u + 3u + 3u);
    std::multiset<std::string> summaries;
    for (const std::string& line : lines)
        if (EndsWith(line, "\xE2\x80\xA6 3 more like this"))
            summaries.insert(line.substr(line.find("[void ")));
    EXPECT_EQ(summaries, (std::multiset<std::string>{"[void A():2]\xE2\x80\xA6 3 more like this",
                                                     "[void B():2]\xE2\x80\xA6 3 more like this",
                                                     "[void B():2]\xE2\x80\xA6 3 more like this"}));
}

TEST_F(LogRepeats, BudgetStopsInfoLinesButNotErrorLines)
{
    // Each INFO line carries 60 filler bytes plus its header, so a 4000-byte budget stops them
    // after some tens of lines; the test only bounds the count between 10 and 40.
    SetLogSizeBudget(4000);
    int written = 0;
    for (int i = 0; i < 100; ++i)
        written += WriteLog("void Busy()", LOG_LEVEL_INFO, 1, "info line %03d %s", i, std::string(60, 'i').c_str());
    EXPECT_GT(written, 10);
    EXPECT_LT(written, 40);
    EXPECT_FALSE(LOG_INFO("late info"));
    EXPECT_TRUE(LOG_ERROR("late error %d", 1));
    EXPECT_TRUE(LOG_ERROR("late error %d", 2));

    const std::vector<std::string> lines = Lines();
    // The lines are the written INFO lines, one notice that the budget was reached, and the two
    // errors; the notice sits at index written, right after the last INFO line.
    ASSERT_EQ(lines.size(), static_cast<size_t>(written) + 3);
    EXPECT_NE(lines[written].find("log size budget of 4000 bytes reached"), std::string::npos) << lines[written];
    EXPECT_TRUE(EndsWith(lines[written + 1], "late error 1"));
    EXPECT_TRUE(EndsWith(lines[written + 2], "late error 2"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("late info") != std::string::npos; }),
              0);
    // A new run starts with a full budget again.
    ASSERT_TRUE(OpenLog(m_directory.Path()));
    EXPECT_TRUE(LOG_INFO("next run"));
    // The budget is in bytes, and shifting the default count of megabytes by 20 multiplies it by
    // 1048576; this restores the default for later tests.
    SetLogSizeBudget(static_cast<uint64_t>(kDefaultLogBudgetMb) << 20);
}

TEST(LogFiles, RetentionDeletesOnlyTheOldestOfOurFiles)
{
    CTempDir directory;
    // Suffixes sort by number, so -2 comes before -10, although as strings "-10" would sort first.
    const std::string logs = directory.Path() + "Logs/";
    // Ours, oldest first; the suffix of a second run orders after the first run of that second.
    const std::vector<std::string> ours = {"20010101000000.log",    "20010101000000-1.log", "20010101000000-2.log",
                                           "20010101000000-10.log", "20010301120000.log",   "20031231235959.log"};
    for (const std::string& name : ours)
        WriteTextFile(logs + name, "x\r\n");
    // Each of these breaks the naming rule: a wrong ending, 13 digits, suffix 0, a letter as
    // suffix, or a leading letter.
    const std::vector<std::string> foreign = {"notes.txt",
                                              "20200101000000.log.bak",
                                              "2020010100000.log",
                                              "20200101000000-0.log",
                                              "20200101000000-x.log",
                                              "x20200101000000.log"};
    for (const std::string& name : foreign)
        WriteTextFile(logs + name, "keep\r\n");
    std::filesystem::create_directory(logs + "20190101000000.log");

    ASSERT_TRUE(OpenLog(directory.Path())); // this run: the newest
    // Keeping 3, with this run's file among them, leaves the two newest of the six older files and
    // deletes the other 4; foreign names and the folder are neither counted nor touched.
    EXPECT_EQ(PruneLogFiles(directory.Path(), 3), 4);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(logs))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected(foreign.begin(), foreign.end());
    expected.insert({"20190101000000.log", "20010301120000.log", "20031231235959.log",
                     std::filesystem::path(CurrentLogPath()).filename().string()});
    EXPECT_EQ(left, expected);
    // Keeping fewer than one still keeps this run's file.
    EXPECT_EQ(PruneLogFiles(directory.Path(), 0), 2);
    EXPECT_TRUE(std::filesystem::exists(CurrentLogPath()));
    EXPECT_TRUE(LOG_INFO("still logging"));
}

TEST(LogFiles, NamesOfOurs)
{
    EXPECT_EQ(ParseLogFileName("20261211101500.log")->suffix, 0u);
    EXPECT_EQ(ParseLogFileName("20261211101500-12.log")->suffix, 12u);
    EXPECT_EQ(ParseLogFileName("20261211101500-12.log")->stamp, "20261211101500");
    for (const char* name : {"20261211101500", "20261211101500.LOG", "2026121110150a.log", "20261211101500-.log",
                             "20261211101500-01.log", "20261211101500_1.log", "-1.log", ""})
        EXPECT_FALSE(ParseLogFileName(name)) << name;
    tm local{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean 2026 and December; the
    // seconds stay 0 from the value-initialized tm.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 11;
    local.tm_hour = 10;
    local.tm_min = 15;
    // Suffix 0 gives the plain name; any other suffix follows a dash.
    EXPECT_EQ(LogFileName(local, 0), "20261211101500.log");
    EXPECT_EQ(LogFileName(local, 1), "20261211101500-1.log");
}
