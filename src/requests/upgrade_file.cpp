/*
 * Checks an upgrade file path in a fixed order and returns the first refusal as a warning-box
 * failure. On success it fills upgrade_file with the resolved folder, the name and the size.
 * UpgradeRequestRecord then packs a name and a size into the 268-byte order payload.
 */
#include "requests/upgrade_file.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <system_error>

#include "support/unique_fd.h"

namespace
{

// Every refusal made here shows a warning box and focuses no field. The arguments fill the
// message's %d placeholders.
ValidationFailure Refusal(const char* key, std::vector<int> arguments = {})
{
    ValidationFailure failure;
    failure.messageKey = key;
    failure.box = MessageBoxKind::Warning;
    failure.arguments = std::move(arguments);
    return failure;
}

} // namespace

ValidationResult CheckUpgradeFileBox(std::string_view box)
{
    if (box.empty())
        return Refusal(kUpgradeNoFileText);
    if (!box.ends_with(".bin") && !box.ends_with(".BIN"))
        return Refusal(kUpgradeNotBinText);
    return std::nullopt;
}

ValidationResult CheckUpgradeFile(const std::string& path, upgrade_file* file)
{
    if (ValidationResult failure = CheckUpgradeFileBox(path))
        return failure;

    // The server serves the folder the file really lies in: a link to a file elsewhere would be
    // refused there, as leaving the folder.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    // When canonical fails, the name is taken from the path as typed. A too-long name is then
    // still reported before the unreadable-file refusal.
    const std::string name = error ? std::filesystem::path(path).filename().string() : real.filename().string();
    if (name.size() > kUpgradeNameMaxBytes)
        return Refusal(kUpgradeNameTooLongText, {static_cast<int>(kUpgradeNameMaxBytes)});
    if (error)
        return Refusal(kUpgradeFileUnreadableText);

    // The resolved path is opened, not the typed one, so the size and type checks apply to the
    // file in the folder stored below. O_CLOEXEC keeps the descriptor from being inherited across
    // exec.
    const CUniqueFd fd(open(real.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status
    {
    };
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return Refusal(kUpgradeFileUnreadableText);
    if (status.st_size == 0)
        return Refusal(kUpgradeFileEmptyText);
    // The order's size field has 32 bits: 4294967295 bytes pass and 4294967296 bytes are refused.
    if (static_cast<uint64_t>(status.st_size) > std::numeric_limits<uint32_t>::max())
        return Refusal(kUpgradeFileTooLargeText);

    file->folder = real.parent_path().string();
    file->name = name;
    file->size = static_cast<uint32_t>(status.st_size);
    return std::nullopt;
}

upgrade_record UpgradeRequestRecord(std::string_view name, uint32_t size)
{
    upgrade_record record{};
    // The length is clamped to 255 so it fits its byte; a longer name would be cut here, not
    // refused.
    const size_t length = std::min(name.size(), kUpgradeNameMaxBytes);
    std::memcpy(record.data(), name.data(), length);
    record[kUpgradeNameLengthOffset] = static_cast<uint8_t>(length);
    // Little-endian: a size of 0x01020304 gives the bytes 04 03 02 01 at offsets 264 to 267.
    for (size_t i = 0; i < 4; ++i)
        record[kUpgradeSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
    return record;
}
