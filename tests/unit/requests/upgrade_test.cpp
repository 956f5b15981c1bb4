// Firmware upgrade: the file checks and their messages (the refusals that keep a bad file from
// being announced to any device), the 268-byte order, the models a selection offers, batches of ten
// from the pending queue, the watch that settles a batch, and the requests at both ends of a batch.
#include <filesystem>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/recording_request_link.h"
#include "common/temp_dir.h"
#include "protocol/device_status.h"
#include "protocol/message_types.h"
#include "requests/upgrade_batches.h"
#include "requests/upgrade_file.h"

namespace
{

// The message key of a refusal, or an empty string when the check passed, so passing rows can
// expect "".
std::string Message(const ValidationResult& result)
{
    return result ? result->messageKey : std::string();
}

// Writes count 'x' bytes, so the file's size is exactly count; 0 makes an empty file.
void WriteBytes(const std::string& path, size_t count)
{
    WriteTextFile(path, std::string(count, 'x'));
}

std::vector<selection_entry> Devices(int count, int model = 7)
{
    std::vector<selection_entry> devices;
    for (int i = 1; i <= count; ++i)
    {
        // Seventeen MAC characters plus the terminating NUL.
        char mac[18];
        std::snprintf(mac, sizeof(mac), "02:00:00:00:%02x:%02x", static_cast<unsigned>(i / 256) & 0xffu,
                      static_cast<unsigned>(i % 256));
        devices.push_back({"10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), mac, model});
    }
    return devices;
}

// Keeps the entries' order, so comparing these lists also compares device order.
std::vector<std::string> Macs(const std::vector<selection_entry>& entries)
{
    std::vector<std::string> macs;
    for (const selection_entry& entry : entries)
        macs.push_back(entry.mac);
    return macs;
}

} // namespace

// Only the exact suffixes .bin and .BIN pass; mixed case, a later extension or a missing dot is
// refused, and even the bare ".bin" passes.
TEST(UpgradeFile, TheBoxMustNameABinFileInLowerOrUpperCase)
{
    const struct
    {
        const char* box;
        const char* message;
    } cases[] = {
        {"", kUpgradeNoFileText},
        {"/fw/image.bin", ""},
        {"/fw/image.BIN", ""},
        {"/fw/image.Bin", kUpgradeNotBinText},
        {"/fw/image.bIN", kUpgradeNotBinText},
        {"/fw/image.bin.txt", kUpgradeNotBinText},
        {"/fw/imagebin", kUpgradeNotBinText},
        {".bin", ""},
        {"bin", kUpgradeNotBinText},
    };
    for (const auto& c : cases)
    {
        const ValidationResult result = CheckUpgradeFileBox(c.box);
        EXPECT_EQ(Message(result), c.message) << c.box;
        // Only a refusal carries a box kind, and every refusal here is a warning.
        if (result)
        {
            EXPECT_EQ(result->box, MessageBoxKind::Warning) << c.box;
        }
    }
}

TEST(UpgradeFile, AReadableFileGivesItsRealFolderNameAndSize)
{
    CTempDir directory;
    std::filesystem::create_directory(directory.Path() + "images");
    WriteBytes(directory.Path() + "images/fw-2.1.bin", 1000);
    // ASSERT_FALSE means the check passed, since an empty result is a pass; the second check below
    // fills this same record again.
    upgrade_file file;
    // A folder named through ".." is served as the folder it is.
    ASSERT_FALSE(CheckUpgradeFile(directory.Path() + "images/../images/fw-2.1.bin", &file));
    // The folder comes back canonical, with the ".." step resolved, and the name is the file's own
    // base name.
    EXPECT_EQ(file.folder + "/", std::filesystem::canonical(directory.Path() + "images").string() + "/");
    EXPECT_EQ(file.name, "fw-2.1.bin");
    EXPECT_EQ(file.size, 1000u);

    // A link to a file elsewhere is served from where the file is: the server refuses a name that
    // leads out of its folder.
    std::filesystem::create_symlink(directory.Path() + "images/fw-2.1.bin", directory.Path() + "latest.bin");
    ASSERT_FALSE(CheckUpgradeFile(directory.Path() + "latest.bin", &file));
    // The link's own name and folder are replaced by those of the file it points to.
    EXPECT_EQ(file.folder, std::filesystem::canonical(directory.Path() + "images").string());
    EXPECT_EQ(file.name, "fw-2.1.bin");
}

// The steps run in a fixed order: the suffix first (missing.Bin is refused as not .bin rather than
// as unreadable), then the name length, then the file itself.
TEST(UpgradeFile, FilesNoDeviceCouldFetchAreRefusedBeforeAnythingIsSent)
{
    CTempDir directory;
    WriteBytes(directory.Path() + "empty.bin", 0);
    std::filesystem::create_directory(directory.Path() + "folder.bin");
    WriteBytes(directory.Path() + "locked.bin", 10);
    std::filesystem::permissions(directory.Path() + "locked.bin", std::filesystem::perms::none);
    // The order carries the name's length in one byte: 255 bytes fit, 256 and the 260 of the name
    // field do not. No file system here holds such names, so these are looked at before the file.
    const std::string longest(kUpgradeNameMaxBytes - 4, 'n');
    // longest plus ".bin" is the longest name the length step admits, so it is refused only as
    // unreadable; one more 'n' makes it too long.
    const struct
    {
        std::string path;
        const char* message;
    } cases[] = {
        {directory.Path() + "empty.bin", kUpgradeFileEmptyText},
        {directory.Path() + "missing.bin", kUpgradeFileUnreadableText},
        {directory.Path() + "folder.bin", kUpgradeFileUnreadableText},
        {directory.Path() + longest + ".bin", kUpgradeFileUnreadableText},
        {directory.Path() + longest + "n.bin", kUpgradeNameTooLongText},
        {directory.Path() + std::string(256, 'n') + ".bin", kUpgradeNameTooLongText},
        {directory.Path() + "missing.Bin", kUpgradeNotBinText},
    };
    for (const auto& c : cases)
    {
        upgrade_file file;
        // A preset size shows that a refusal leaves the out-parameter as it was.
        file.size = 77;
        const ValidationResult result = CheckUpgradeFile(c.path, &file);
        EXPECT_EQ(Message(result), c.message) << c.path.size() << " " << c.path;
        EXPECT_EQ(file.size, 77u) << "untouched when refused";
    }
    // A null out-parameter still yields the refusal; its one argument is the byte limit, which the
    // English text puts in place of its number.
    const ValidationResult tooLong = CheckUpgradeFile(directory.Path() + longest + "n.bin", nullptr);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->arguments, std::vector<int>{255});
    EXPECT_EQ(EnglishValidationMessageText(*tooLong), "Upgrade file name is too long: at most 255 bytes!");
    // Root reads files whatever their permission bits, so the locked file is only refused for
    // other users.
    if (geteuid() != 0)
    {
        upgrade_file file;
        EXPECT_EQ(Message(CheckUpgradeFile(directory.Path() + "locked.bin", &file)), kUpgradeFileUnreadableText);
    }
}

// Bytes 0 to 259 hold the name padded with zeros, byte 260 its length with 261 to 263 zero, and
// 264 to 267 the size lowest byte first: 1000 is 0x03E8, so 0xE8 then 0x03.
TEST(UpgradeFile, TheOrderForABinOf1000Bytes)
{
    const upgrade_record record = UpgradeRequestRecord("a.bin", 1000);
    ASSERT_EQ(record.size(), 268u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), 5), "a.bin");
    for (size_t i = 5; i < 260; ++i)
        ASSERT_EQ(record[i], 0) << i;
    EXPECT_EQ(record[260], 5);
    EXPECT_EQ(record[261], 0);
    EXPECT_EQ(record[262], 0);
    EXPECT_EQ(record[263], 0);
    EXPECT_EQ(record[264], 1000 & 0xff);
    EXPECT_EQ(record[265], 1000 >> 8);
    EXPECT_EQ(record[266], 0);
    EXPECT_EQ(record[267], 0);

    // The longest name still ends in a 0 byte and carries its true length; the size is unsigned.
    const upgrade_record longest = UpgradeRequestRecord(std::string(255, 'z'), 0xfedcba98u);
    EXPECT_EQ(longest[254], 'z');
    EXPECT_EQ(longest[255], 0);
    EXPECT_EQ(longest[260], 255);
    EXPECT_EQ(longest[264], 0x98);
    EXPECT_EQ(longest[267], 0xfe);
}

// Each model comes out once in order of first appearance, 263 before 5, not sorted; UpgradeList
// keeps selection order and is empty for a model not in the selection.
TEST(UpgradeDevices, TheModelsInOrderOfFirstAppearanceAndTheDevicesOfTheChosenOne)
{
    const std::vector<selection_entry> selection = {
        {"10.0.0.1", "02:00:00:00:00:01", 263},
        {"10.0.0.2", "02:00:00:00:00:02", 5},
        {"10.0.0.3", "02:00:00:00:00:03", 263},
    };
    EXPECT_EQ(UpgradeModels(selection), (std::vector<int>{263, 5}));
    EXPECT_EQ(Macs(UpgradeList(selection, 263)), (std::vector<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:03"}));
    EXPECT_EQ(Macs(UpgradeList(selection, 5)), (std::vector<std::string>{"02:00:00:00:00:02"}));
    EXPECT_TRUE(UpgradeList(selection, 9).empty());
}

// Each batch takes up to ten devices and TransferTotal allows 120 per batch, so 25 devices make
// batches of 10, 10 and 5 and a total of 360.
TEST(UpgradeBatches, TenAtATimeInSelectionOrderWithTheTransferTimeOfEachBatch)
{
    const struct
    {
        int devices;
        std::vector<size_t> batches;
    } cases[] = {{1, {1}}, {10, {10}}, {11, {10, 1}}, {25, {10, 10, 5}}, {30, {10, 10, 10}}};
    for (const auto& c : cases)
    {
        const std::vector<selection_entry> devices = Devices(c.devices);
        CUpgradeBatches batches(devices);
        EXPECT_EQ(batches.BatchCount(), c.batches.size()) << c.devices;
        EXPECT_EQ(batches.TransferTotal(), 120 * static_cast<int>(c.batches.size())) << c.devices;
        std::vector<std::string> served;
        for (const size_t size : c.batches)
        {
            // NextBatch is only called while HasPending holds; it turns false once the last batch
            // is taken.
            ASSERT_TRUE(batches.HasPending());
            const std::vector<selection_entry>& batch = batches.NextBatch();
            EXPECT_EQ(batch.size(), size) << c.devices;
            for (const std::string& mac : Macs(batch))
                served.push_back(mac);
        }
        EXPECT_FALSE(batches.HasPending());
        EXPECT_EQ(served, Macs(devices)) << "every device once, in order";
    }
}

TEST(UpgradeBatches, ABatchSettlesWhenEveryDeviceWaitsSucceededFailedOrWentOffline)
{
    std::map<std::string, int> statuses;
    // statuses[mac] would add a 0 entry for an unknown MAC; every MAC is set before each check.
    const auto statusOf = [&statuses](const std::string& mac) { return statuses[mac]; };
    const std::vector<selection_entry> batch = Devices(3);
    // Offline, waiting, succeeded and failed count as settled; one device that is online,
    // upgrading, restarting or at bridge failure keeps the whole batch open.
    for (const int settled : {kStatusOffline, kStatusUpgradeWait, kStatusUpgradeSuccess, kStatusUpgradeFail})
        for (const int other : {kStatusOnline, kStatusUpgrading, kStatusRestarting, kStatusBridgeFail})
        {
            for (const selection_entry& entry : batch)
                statuses[entry.mac] = settled;
            EXPECT_TRUE(IsUpgradeBatchSettled(batch, statusOf)) << settled;
            statuses[batch[1].mac] = other;
            EXPECT_FALSE(IsUpgradeBatchSettled(batch, statusOf)) << settled << " with one at " << other;
        }
}

TEST(UpgradeBatches, TheWatchEndsAtTheSettlingTickOrAfter120Ticks)
{
    std::map<std::string, int> statuses;
    const auto statusOf = [&statuses](const std::string& mac) { return statuses[mac]; };
    CUpgradeBatches batches(Devices(12));
    // The first NextBatch moves the first ten of the twelve devices into Batch(); the watch counts
    // ticks per batch.
    batches.NextBatch();
    for (const selection_entry& entry : batches.Batch())
        statuses[entry.mac] = kStatusOnline;
    for (int tick = 1; tick < 20; ++tick)
        ASSERT_FALSE(batches.WatchTick(statusOf)) << tick;
    for (const selection_entry& entry : batches.Batch())
        statuses[entry.mac] = kStatusUpgradeWait;
    // WatchTick returns true on the tick the batch settles, here the 20th, and BatchTicks reports
    // how many ticks that took.
    EXPECT_TRUE(batches.WatchTick(statusOf)) << "settled at the 20th tick";
    EXPECT_EQ(batches.BatchTicks(), 20);

    // The next batch starts its watch anew and never settles: its 120th tick ends it.
    batches.NextBatch();
    // NextBatch restarts the count; this second batch holds the remaining two devices.
    EXPECT_EQ(batches.BatchTicks(), 0);
    for (const selection_entry& entry : batches.Batch())
        statuses[entry.mac] = kStatusUpgrading;
    // Ticks 1 to 119 return false while the devices keep upgrading; the 120th returns true though
    // nothing settled.
    for (int tick = 1; tick < 120; ++tick)
        ASSERT_FALSE(batches.WatchTick(statusOf)) << tick;
    EXPECT_TRUE(batches.WatchTick(statusOf));
}

TEST(UpgradeBatches, EachOrderFollowsItsStoreStepAndTheStartGoesOnlyToWaitingDevices)
{
    CRecordingRequestLink link;
    std::vector<std::string> steps;
    const std::vector<selection_entry> batch = Devices(3);
    const upgrade_record record = UpgradeRequestRecord("fw.bin", 4096);
    // The callback runs for each device before its order is sent: it sees 0, 1 and 2 calls already
    // made, so the clearing step comes first.
    SendUpgradeOrders(link, batch, record,
                      [&](const std::string& mac)
                      {
                          steps.push_back("clear " + mac);
                          steps.push_back("sent before: " + std::to_string(link.Calls().size()));
                      });
    const std::vector<recorded_request> calls = link.Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < batch.size(); ++i)
    {
        const recorded_request& call = calls[i];
        EXPECT_EQ(call.msgType, kMsgUpgradeRequest);
        EXPECT_EQ(call.ip, batch[i].ip);
        EXPECT_EQ(call.mac, batch[i].mac);
        // Each order carries the whole 268-byte record and asks the link to retransmit.
        EXPECT_EQ(call.payload, std::vector<uint8_t>(record.begin(), record.end()));
        EXPECT_TRUE(call.retransmit);
        EXPECT_EQ(steps[2 * i], "clear " + batch[i].mac);
        EXPECT_EQ(steps[2 * i + 1], "sent before: " + std::to_string(i));
    }

    CRecordingRequestLink startLink;
    // Only devices this predicate reports as waiting get a start, with an empty payload; the
    // returned MACs are those sent to, in selection order.
    const auto waiting = [&](const std::string& mac) { return mac != batch[1].mac; };
    EXPECT_EQ(SendUpgradeStarts(startLink, batch, waiting), (std::vector<std::string>{batch[0].mac, batch[2].mac}));
    const std::vector<recorded_request> starts = startLink.Calls();
    ASSERT_EQ(starts.size(), 2u);
    for (const recorded_request& call : starts)
    {
        EXPECT_EQ(call.msgType, kMsgUpgradeStart);
        EXPECT_TRUE(call.payload.empty());
        EXPECT_TRUE(call.retransmit);
    }

    // A stop between two orders ends the batch there.
    CRecordingRequestLink stopped;
    std::stop_source stop;
    SendUpgradeOrders(
        stopped, batch, record, [&](const std::string&) { stop.request_stop(); }, stop.get_token());
    // The first device's callback asks for the stop, yet its order still goes out; the token is
    // looked at before the second device, so one call is recorded.
    EXPECT_EQ(stopped.Calls().size(), 1u);
}

// The caller lowers the count of searches left after each one; the three searches fall three ticks
// apart from tick 124, all within kUpgradePhaseTotal.
TEST(UpgradePhase, TheThreeSearchesFallOnTicks124127And130)
{
    std::vector<int> searches;
    int left = kUpgradePhaseSearches;
    for (int tick = 1; tick <= kUpgradePhaseTotal; ++tick)
        if (IsUpgradeSearchTick(tick, left))
        {
            searches.push_back(tick);
            --left;
        }
    EXPECT_EQ(searches, (std::vector<int>{124, 127, 130}));
}
