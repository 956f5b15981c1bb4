// The read-only TFTP server: one socket for requests, one socket per transfer (its own port), and a
// single loop that waits on all of them and on every transfer's timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "fileserver/served_directory.h"
#include "fileserver/tftp_transfer.h"
#include "support/unique_fd.h"

struct file_server_settings
{
    std::string directory;
    uint16_t port = 69;
    tftp_retry_policy retry;
    // Each transfer holds a socket and a file; past this many, requests are turned away.
    size_t maxTransfers = 256;
};

class CFileServer
{
public:
    explicit CFileServer(file_server_settings settings);
    ~CFileServer();
    CFileServer(const CFileServer&) = delete;
    CFileServer& operator=(const CFileServer&) = delete;

    // Opens the folder and binds the port; false with a message that names what failed and why.
    bool Open(std::string* error);
    // Serves until stopFd becomes readable; false when the loop cannot wait.
    bool Run(int stopFd);

private:
    using Clock = std::chrono::steady_clock;
    struct active_transfer
    {
        CUniqueFd socket;
        sockaddr_in peer{};
        std::string file;
        CTftpTransfer transfer;
        Clock::time_point deadline;
    };

    void ReceiveRequests();
    void HandleRequest(std::span<const uint8_t> bytes, const sockaddr_in& from, in_addr local);
    void Refuse(const sockaddr_in& to, in_addr local, uint16_t code, const std::string& message,
                const std::string& file);
    void ReceiveOnTransfer(int fd);
    // Carries out what the transfer asked for; false when it has ended and is gone.
    bool Apply(int fd, TransferAction action);
    void RunTimers();
    int NextWaitMilliseconds() const;
    bool HasTransferFrom(const sockaddr_in& peer) const;

    file_server_settings m_settings;
    CServedDirectory m_directory;
    CUniqueFd m_listen;
    CUniqueFd m_epoll;
    std::unordered_map<int, std::unique_ptr<active_transfer>> m_transfers; // by socket descriptor
    std::vector<uint8_t> m_buffer;
};
