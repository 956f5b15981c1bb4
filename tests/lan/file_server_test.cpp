// service/FileServer in a test LAN, fetched from by outside clients: curl's tftp:// (with and without
// options) and tftp-hpa, plus a raw socket where a client has to misbehave on purpose.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/file_server_lan.h"
#include "common/netns_socket.h"
#include "common/wait_for.h"
#include "fileserver/tftp_packet.h"

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kServer = CFileServerLan::kServerIp;
const std::string kClient = CFileServerLan::kClientIp;

// Counts overlapping matches, because each search resumes one byte after the last hit. For
// example, "aaa" holds "aa" twice: found at 0, then at 1, then `npos` from 2.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// `SetUp` builds a fresh LAN per test and `StartServer` launches the server into `m_server`.
// `TearDown` stops it and scans its output for sanitizer reports. Tests that expect the server to
// fail keep their own local process instead.
class FileServerLan : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TEST_LAN();
        // Naming the LAN after the current test keeps each test's namespaces apart.
        m_lan = std::make_unique<CFileServerLan>(testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(m_lan->IsUp());
    }

    void TearDown() override
    {
        // A sanitizer build reports inside the server's own output, which no exit status shows.
        m_server.Stop();
        // The output is read only after `Stop`, so it holds everything the server printed.
        const std::string output = m_server.Output();
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    }

    void StartServer()
    {
        m_server = m_lan->StartServer();
        // A failed `ASSERT` here returns only from this helper, as gtest does in subroutines. The
        // test then goes on with the failure recorded.
        ASSERT_TRUE(CFileServerLan::Serving(m_server)) << m_server.Output();
    }

    void ExpectReceived(const std::string& served, const std::string& received, const std::string& how)
    {
        // Compares the served file with the received copy by path, and attaches the server's
        // output for diagnosis.
        EXPECT_TRUE(SameFiles(m_lan->Served() + served, m_lan->Received() + received)) << how << "\n"
                                                                                       << m_server.Output();
    }

    std::unique_ptr<CFileServerLan> m_lan;
    CLanProcess m_server;
};

} // namespace

// Started without parameters, from its INI beside it, on port 69.
TEST_F(FileServerLan, ClientsFetchWholeFilesWithAndWithoutOptions)
{
    // 1,000,003 bytes is not a multiple of 512, 1428 or 8192, so every fetch below ends on a short
    // final block.
    WritePatternFile(m_lan->Served() + "fw.bin", 1'000'003);
    // The text mixes LF, CR LF and a bare CR, so netascii has to translate each kind on the way
    // out and back.
    WriteTextFile(m_lan->Served() + "notes.txt", "line one\nline two\r\nlone\rcarriage\n");
    StartServer();
    EXPECT_NE(m_server.Output().find("on UDP port 69"), std::string::npos) << m_server.Output();

    struct Fetch
    {
        const char* how;
        std::vector<std::string> options;
    };
    const std::vector<Fetch> fetches = {
        {"curl, options (blksize 512, tsize, timeout)", {}},
        {"curl, blksize 1428", {"--tftp-blksize", "1428"}},
        {"curl, blksize 8192", {"--tftp-blksize", "8192"}},
        {"curl, no options", {"--tftp-no-options"}},
    };
    for (size_t i = 0; i < fetches.size(); ++i)
    {
        std::string output;
        // Each fetch saves under its own name, so an earlier good copy cannot hide a later
        // failure.
        const std::string saveAs = "curl" + std::to_string(i);
        EXPECT_EQ(m_lan->Curl("fw.bin", saveAs, fetches[i].options, &output), 0) << fetches[i].how << output;
        ExpectReceived("fw.bin", saveAs, fetches[i].how);
    }
    std::string output;
    // tftp-hpa's exit status is not checked here; the file comparison decides.
    m_lan->Tftp("binary", {"get", "fw.bin", m_lan->Received() + "tftp-binary"}, &output);
    ExpectReceived("fw.bin", "tftp-binary", "tftp-hpa, binary: " + output);
    // netascii sends CR LF and CR NUL; the client turns them back into the file's own bytes.
    m_lan->Tftp("netascii", {"get", "notes.txt", m_lan->Received() + "tftp-text"}, &output);
    ExpectReceived("notes.txt", "tftp-text", "tftp-hpa, netascii: " + output);
    // Six finished transfers are expected: four curl fetches and two tftp-hpa gets, each logging
    // one "sent" line.
    EXPECT_EQ(Count(m_server.Output(), "FileServer: sent "), 6u) << m_server.Output();
}

TEST_F(FileServerLan, TenClientsFetchTogether)
{
    WritePatternFile(m_lan->Served() + "fw.bin", 4 * 1024 * 1024 + 77);
    StartServer();
    std::vector<CLanProcess> clients;
    for (int i = 0; i < 10; ++i)
    {
        // Even-numbered clients use curl's default options and odd ones ask for 1428-byte blocks,
        // so two kinds of transfer run side by side.
        const std::vector<std::string> options =
            i % 2 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"--tftp-blksize", "1428"};
        // `StartCurl` returns without waiting, so all ten fetches overlap.
        clients.push_back(m_lan->StartCurl("fw.bin", "fetch" + std::to_string(i), options));
    }
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(clients[static_cast<size_t>(i)].Wait(5min), 0) << clients[static_cast<size_t>(i)].Output();
        ExpectReceived("fw.bin", "fetch" + std::to_string(i), "client " + std::to_string(i));
    }
    EXPECT_EQ(Count(m_server.Output(), "FileServer: sent \"fw.bin\""), 10u) << m_server.Output();
}

TEST_F(FileServerLan, FetchOverALossyLinkCompletes)
{
    WritePatternFile(m_lan->Served() + "fw.bin", 200'000);
    StartServer();
    // Loss is applied only after the server is up, so starting it is not disturbed.
    ASSERT_TRUE(m_lan->SetUdpLoss(5));
    // A short connect timeout makes curl ask for (and resend after) one second instead of six.
    std::string output;
    EXPECT_EQ(m_lan->Curl("fw.bin", "lossy", {"--tftp-blksize", "1428", "--connect-timeout", "5"}, &output), 0)
        << output;
    ExpectReceived("fw.bin", "lossy", "over 5 % loss");
    // Guards against a pass where no datagram was dropped, since that would prove nothing about
    // resends.
    EXPECT_GT(m_lan->UdpDropped(), 0) << "the loss never struck, so the test showed nothing";
}

TEST_F(FileServerLan, RefusesNamesOutsideTheFolderAndWrites)
{
    WriteTextFile(m_lan->Outside() + "secret.txt", "not for devices");
    WriteTextFile(m_lan->Served() + "fw.bin", "firmware");
    // An absolute link from the served folder to the outside file, and below it a relative one
    // pointing one folder up. Both must be refused, even though the names themselves look
    // harmless.
    fs::create_symlink(m_lan->Outside() + "secret.txt", m_lan->Served() + "escape");
    fs::create_symlink("../secret.txt", m_lan->Served() + "escape-relative");
    StartServer();

    struct Refusal
    {
        const char* what;
        std::string path;
        std::vector<std::string> options;
        int curlStatus; // 68: TFTP file not found, 69: TFTP access violation
    };
    // `--path-as-is` stops curl from folding "../" away before sending, so the server receives the
    // parent-folder names as written.
    const std::vector<Refusal> refusals = {
        {"parent folder", "../secret.txt", {"--path-as-is"}, 69},
        {"parent folder further down", "sub/../../secret.txt", {"--path-as-is"}, 69},
        {"absolute path", "/" + m_lan->Outside() + "secret.txt", {}, 69},
        {"absolute path of a system file", "//etc/passwd", {}, 69},
        {"symbolic link out", "escape", {}, 69},
        {"relative symbolic link out", "escape-relative", {}, 69},
        {"missing file", "missing.bin", {}, 68},
    };
    for (size_t i = 0; i < refusals.size(); ++i)
    {
        std::string output;
        const std::string saveAs = "refused" + std::to_string(i);
        EXPECT_EQ(m_lan->Curl(refusals[i].path, saveAs, refusals[i].options, &output), refusals[i].curlStatus)
            << refusals[i].what << ": " << output;
        // Whatever the status, no received file may contain the outside file's text.
        EXPECT_NE(ReadTextFile(m_lan->Received() + saveAs), "not for devices") << refusals[i].what;
    }

    // Writes: curl's upload and tftp-hpa's put are both answered with an access violation.
    WriteTextFile(m_lan->Received() + "upload.bin", "overwrite");
    std::string output;
    // curl's `-T` upload is expected to exit with 69, an access violation.
    EXPECT_EQ(m_lan->Lan().Run("dev1",
                               {"curl", "-sS", "-T", m_lan->Received() + "upload.bin", "tftp://" + kServer + "/fw.bin"},
                               &output),
              69)
        << output;
    m_lan->Tftp("binary", {"put", m_lan->Received() + "upload.bin", "new.bin"}, &output);
    EXPECT_NE(output.find("Error code 2"), std::string::npos) << output;
    // The served file still has its old contents and no new file appeared, so neither write
    // reached the folder.
    EXPECT_EQ(ReadTextFile(m_lan->Served() + "fw.bin"), "firmware");
    EXPECT_FALSE(fs::exists(m_lan->Served() + "new.bin"));
    // Two read-only refusals are expected: one for the curl upload and one for the tftp-hpa put.
    EXPECT_EQ(Count(m_server.Output(), "error 2, Read-only server"), 2u) << m_server.Output();

    // A NUL inside the name ends the name there; the rest cannot pass for a mode.
    const CNetnsSocket client(m_lan->Lan().Namespace("dev1"), kClient, 4100);
    ASSERT_TRUE(client.Valid());
    // The length is given because the literal contains NULs, which would otherwise end the string
    // early. 2 opcode bytes + "fw.bin" 6 + NUL + "/../../secret.txt" 17 + NUL + "octet" 5 + NUL =
    // 33. The mode field the server reads is then the path text.
    const std::string injected("\0\1fw.bin\0/../../secret.txt\0octet\0", 33);
    ASSERT_TRUE(client.SendTo(kServer, 69, std::vector<uint8_t>(injected.begin(), injected.end())));
    const std::optional<NetnsDatagram> answer = client.Receive(5s);
    ASSERT_TRUE(answer);
    // `ReadError` yields an optional pair whose first member is the TFTP error code.
    const auto error = ReadError(answer->bytes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->first, TFTP_ERR_ILLEGAL);
}

TEST_F(FileServerLan, FetchesAFileOfMoreThan65535Blocks)
{
    // 65,536 blocks of 512 and a short one: the block number goes round to 0 on the way.
    const uint64_t size = 65536ull * 512 + 1000;
    WritePatternFile(m_lan->Served() + "big.bin", size);
    StartServer();
    std::string output;
    EXPECT_EQ(m_lan->Curl("big.bin", "big-curl", {"--tftp-blksize", "512"}, &output), 0) << output;
    ExpectReceived("big.bin", "big-curl", "curl, 512-byte blocks");
    m_lan->Tftp("binary", {"get", "big.bin", m_lan->Received() + "big-tftp"}, &output);
    ExpectReceived("big.bin", "big-tftp", "tftp-hpa: " + output);
    // The size is also checked directly, since a matching prefix alone must not pass.
    EXPECT_EQ(fs::file_size(m_lan->Received() + "big-tftp"), size);
    // 33,555,432 bytes at 512 per block is 65,537 full blocks plus 488 bytes, which makes 65,538
    // blocks. The log must say so once for each client.
    EXPECT_EQ(Count(m_server.Output(), "in 65538 blocks of 512"), 2u) << m_server.Output();
}

// A client that stops answering costs a few resends, then nothing: its socket and file are closed,
// and other clients are served meanwhile. Strangers on its port are told off without harm.
TEST_F(FileServerLan, StalledTransferIsDroppedAndStrangersDoNotDisturbIt)
{
    WritePatternFile(m_lan->Served() + "fw.bin", 100'000);
    StartServer();
    // The baseline is taken only after the server has opened its descriptors, so the later
    // comparisons measure just the transfer.
    ASSERT_TRUE(WaitFor([&] { return OpenDescriptors(m_server.Pid()) > 0; }, 5s));
    const int idle = OpenDescriptors(m_server.Pid());

    const std::string dev1 = m_lan->Lan().Namespace("dev1");
    const CNetnsSocket client(dev1, kClient, 4200);
    const CNetnsSocket stranger(dev1, kClient, 4201);
    ASSERT_TRUE(client.Valid() && stranger.Valid());
    // Asked twice, as a client does when it thinks the first request was lost: still one transfer.
    const std::vector<uint8_t> request = BuildRequest(TFTP_RRQ, "fw.bin", "octet");
    // Both requests go out from the same client port, as a retrying client would send them.
    ASSERT_TRUE(client.SendTo(kServer, 69, request));
    ASSERT_TRUE(client.SendTo(kServer, 69, request));
    const std::optional<NetnsDatagram> first = client.Receive(5s);
    ASSERT_TRUE(first);
    ASSERT_EQ(ReadOpcode(first->bytes), TFTP_DATA);
    ASSERT_EQ(ReadBlockNumber(first->bytes), 1);
    // The data comes from a new port for this transfer, and that port becomes the transfer's
    // identity below.
    const uint16_t transferPort = first->FromPort();
    EXPECT_NE(transferPort, 69);
    // Two more descriptors than at idle are expected.
    EXPECT_EQ(OpenDescriptors(m_server.Pid()), idle + 2) << "a socket and a file for the transfer";

    // The stranger sends an ACK to the transfer's port from a different source port.
    ASSERT_TRUE(stranger.SendTo(kServer, transferPort, BuildAck(1)));
    const std::optional<NetnsDatagram> toldOff = stranger.Receive(5s);
    ASSERT_TRUE(toldOff);
    EXPECT_EQ(toldOff->FromPort(), transferPort);
    ASSERT_TRUE(ReadError(toldOff->bytes));
    // The answer is an unknown-TID error, while the real transfer keeps going.
    EXPECT_EQ(ReadError(toldOff->bytes)->first, TFTP_ERR_UNKNOWN_TID);

    // The transfer goes on for its own client, then that client falls silent.
    ASSERT_TRUE(client.SendTo(kServer, transferPort, BuildAck(1)));
    std::string output;
    EXPECT_EQ(m_lan->Curl("fw.bin", "meanwhile", {}, &output), 0) << output;
    ExpectReceived("fw.bin", "meanwhile", "while another transfer stalls");

    // Everything arriving within 3 s is collected, so resends can be counted.
    const std::vector<NetnsDatagram> after = client.ReceiveAll(3s);
    size_t block1 = 0;
    size_t block2 = 0;
    for (const NetnsDatagram& datagram : after)
    {
        EXPECT_EQ(datagram.FromPort(), transferPort) << "one transfer only";
        EXPECT_EQ(ReadOpcode(datagram.bytes), TFTP_DATA);
        // A `bool` adds as 0 or 1, counting datagrams per block number.
        block1 += ReadBlockNumber(datagram.bytes) == 1;
        block2 += ReadBlockNumber(datagram.bytes) == 2;
    }
    EXPECT_EQ(block1, 0u) << "the second request must not have started a second transfer";
    // The count is block 2 plus its five resends, after which the server gives up.
    EXPECT_EQ(block2, 6u) << "block 2 and its five resends";
    // Once dropped, the transfer's socket and file are closed, bringing the descriptor count back
    // to idle.
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors(m_server.Pid()) == idle; }, 5s))
        << OpenDescriptors(m_server.Pid()) << " descriptors, " << idle << " when idle";
    EXPECT_NE(m_server.Output().find("FileServer: dropped \"fw.bin\""), std::string::npos) << m_server.Output();
}

TEST_F(FileServerLan, StopSignalEndsItAtOnceMidTransfer)
{
    WritePatternFile(m_lan->Served() + "fw.bin", 100'000);
    StartServer();
    const CNetnsSocket client(m_lan->Lan().Namespace("dev1"), kClient, 4300);
    // The timeout option asks for a 30-second retransmit timer, far longer than the stop allowed
    // below.
    ASSERT_TRUE(client.SendTo(kServer, 69, BuildRequest(TFTP_RRQ, "fw.bin", "octet", {{"timeout", "30"}})));
    // One received datagram shows the transfer is under way before the signal is sent.
    ASSERT_TRUE(client.Receive(5s));

    // Well inside the transfer's 30-second timer: the signal does not wait for it.
    EXPECT_EQ(m_server.Stop(5s), 0) << m_server.Output();
    EXPECT_NE(m_server.Output().find("FileServer: stopped"), std::string::npos) << m_server.Output();
    // Port 69 is free again.
    const CNetnsSocket again(m_lan->Lan().Namespace("tool"), "0.0.0.0", 69, NetnsSocketOptions{false});
    // Binding port 69 in the tool namespace succeeds only if the stopped server released it.
    EXPECT_TRUE(again.Valid());
}

TEST_F(FileServerLan, CannotBindSaysWhichPortAndWhy)
{
    {
        // The socket holds port 69 for the length of this block, so the server started inside it
        // cannot bind.
        const CNetnsSocket taken(m_lan->Lan().Namespace("tool"), "0.0.0.0", 69, NetnsSocketOptions{false});
        ASSERT_TRUE(taken.Valid());
        CLanProcess server = m_lan->StartServer();
        // The server exits with status 1 and prints the port along with the system's reason.
        EXPECT_EQ(server.Wait(10s), 1) << server.Output();
        EXPECT_NE(server.Output().find("FileServer: cannot bind UDP port 69: Address already in use"),
                  std::string::npos)
            << server.Output();
    }
    // Neither root nor cap_net_bind_service.
    CLanProcess server =
        m_lan->StartServer({}, {}, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--inh-caps=-all"});
    EXPECT_EQ(server.Wait(10s), 1) << server.Output();
    EXPECT_NE(server.Output().find("FileServer: cannot bind UDP port 69: Permission denied"), std::string::npos)
        << server.Output();
}

// Started through pkexec it runs as root; once port 69 is bound it becomes the user who asked, so
// it reads with that user's rights and the user's tool can end it.
TEST_F(FileServerLan, StartedForAUserItBecomesThatUser)
{
    WriteTextFile(m_lan->Served() + "fw.bin", "firmware for everyone");
    WriteTextFile(m_lan->Served() + "root-only.bin", "root's");
    // The file is readable only by its owner, the test process that wrote it.
    fs::permissions(m_lan->Served() + "root-only.bin", fs::perms::owner_read | fs::perms::owner_write);
    // `PKEXEC_UID` is set as pkexec would set it, naming user 65534.
    m_server = m_lan->StartServer({}, {{"PKEXEC_UID", "65534"}});
    ASSERT_TRUE(CFileServerLan::Serving(m_server)) << m_server.Output();

    std::ifstream status("/proc/" + std::to_string(m_server.Pid()) + "/status");
    std::string line;
    std::string uids;
    while (std::getline(status, line))
        if (line.rfind("Uid:", 0) == 0)
            uids = line;
    // The real, effective, saved and filesystem user ids must all be 65534, so the switch cannot
    // be undone.
    EXPECT_EQ(uids, "Uid:\t65534\t65534\t65534\t65534");

    std::string output;
    EXPECT_EQ(m_lan->Curl("fw.bin", "fw", {}, &output), 0) << output;
    ExpectReceived("fw.bin", "fw", "as the user");
    // The owner-only file is refused with an access violation, because the server now reads with
    // the user's rights.
    EXPECT_EQ(m_lan->Curl("root-only.bin", "root-only", {}, &output), 69) << output;

    // The user finds it by its executable's name and ends it.
    const std::vector<std::string> asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> readName = asUser;
    // `readlink` runs as the same user, so success shows that user can inspect the server process.
    readName.insert(readName.end(), {"readlink", "/proc/" + std::to_string(m_server.Pid()) + "/exe"});
    EXPECT_EQ(m_lan->Lan().Run("", readName, &output), 0) << output;
    EXPECT_EQ(output, m_lan->ServiceFolder() + "FileServer\n");
    std::vector<std::string> end = asUser;
    end.insert(end.end(), {"kill", "-TERM", std::to_string(m_server.Pid())});
    EXPECT_EQ(m_lan->Lan().Run("", end, &output), 0) << output;
    // After `SIGTERM` from the user, the server exits with status 0.
    EXPECT_EQ(m_server.Wait(5s), 0) << m_server.Output();
}
