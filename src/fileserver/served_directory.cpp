/*
 * Opens request names beneath one folder descriptor and reports refusals as TFTP error codes with
 * text. OpenFile first runs NameRefusal on the text alone. It then asks the kernel, through
 * openat2, to resolve the name without leaving the folder. Last, it checks that the result is a
 * regular file. Open supplies the folder descriptor that every lookup starts from.
 */
#include "fileserver/served_directory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fileserver/tftp_packet.h"

namespace
{

served_file Refusal(uint16_t code, std::string message)
{
    served_file result;
    result.errorCode = code;
    result.errorMessage = std::move(message);
    return result;
}

} // namespace

bool CServedDirectory::Open(const std::string& path)
{
    // O_PATH: the descriptor only anchors lookups, and the folder's contents are never read
    // through it.
    m_directory.Reset(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return m_directory.Valid();
}

std::string NameRefusal(std::string_view name)
{
    if (name.empty())
        return "Empty file name";
    if (name.find('\0') != std::string_view::npos)
        return "NUL byte in file name";
    if (name.front() == '/')
        return "Absolute file name";
    // Walks each slash-separated component, empty ones included. For example, "a/../b" yields "a",
    // "..", "b" and is refused at the second, while "a..b" passes.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return "Parent folder in file name";
        start = end + 1;
    }
    return {};
}

served_file CServedDirectory::OpenFile(std::string_view name) const
{
    if (const std::string refusal = NameRefusal(name); !refusal.empty())
        return Refusal(TFTP_ERR_ACCESS, refusal);
    // The kernel resolves the whole name, links included, and fails as soon as a step would leave
    // the folder; no check-then-open race. Non-blocking, so that a FIFO cannot stall the server.
    open_how how{};
    how.flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string path(name);
    const long fd = syscall(SYS_openat2, m_directory.Get(), path.c_str(), &how, sizeof(how));
    if (fd < 0)
    {
        switch (errno)
        {
        case ENOENT:
        case ENOTDIR:
            return Refusal(TFTP_ERR_NOT_FOUND, "File not found");
        case EXDEV:
        case ELOOP:
            return Refusal(TFTP_ERR_ACCESS, "Outside the served folder");
        case ENOSYS:
            // No safe resolution on this kernel: refuse rather than guess.
            return Refusal(TFTP_ERR_ACCESS, "Cannot resolve names safely on this system");
        default:
            return Refusal(TFTP_ERR_ACCESS, std::strerror(errno));
        }
    }
    served_file result;
    result.fd.Reset(static_cast<int>(fd));
    struct stat status
    {
    };
    // Folders, FIFOs and devices open without error above but are refused here, so only regular
    // files, whose size fstat gives, are sent.
    if (fstat(result.fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Refusal(TFTP_ERR_ACCESS, "Not a regular file");
    result.size = static_cast<uint64_t>(status.st_size);
    return result;
}
