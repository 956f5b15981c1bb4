// The firmware file of an upgrade: the checks the upgrade dialog (and the command line) run on it
// before anything is sent, and the 268-byte order, payload of message type 11, that names it to the
// devices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "requests/validation_checks.h"
#include "support/language.h"

constexpr size_t kUpgradeNameField = 260;
constexpr size_t kUpgradeNameLengthOffset = 260;
constexpr size_t kUpgradeSizeOffset = 264;
constexpr size_t kUpgradeRecordSize = 268;
// The longest name an order can carry: its length travels in one byte.
constexpr size_t kUpgradeNameMaxBytes = 255;

using upgrade_record = std::array<uint8_t, kUpgradeRecordSize>;

// Language keys of the checks, in the order they run.
constexpr const char* kUpgradeNoFileText = TextKey("Please select the upgrade file!");
constexpr const char* kUpgradeNotBinText = TextKey("Upgrade file is not .bin file!");
constexpr const char* kUpgradeNameTooLongText = TextKey("Upgrade file name is too long: at most %d bytes!");
constexpr const char* kUpgradeFileUnreadableText = TextKey("Cannot open the upgrade file!");
constexpr const char* kUpgradeFileEmptyText = TextKey("Upgrade file is empty!");
constexpr const char* kUpgradeFileTooLargeText = TextKey("Upgrade file is too large!");
// The question after the checks.
constexpr const char* kUpgradeConfirmText = TextKey("Are you sure you want to upgrade?");

// The file as the upgrade serves it.
struct upgrade_file
{
    std::string folder; // absolute, symbolic links resolved, no trailing '/': what the file server serves
    std::string name;   // the file's name in that folder, local text
    uint32_t size = 0;
};

// The file box's checks: not empty, and its last four characters exactly ".bin" or ".BIN".
// Warning boxes.
ValidationResult CheckUpgradeFileBox(std::string_view box);

// Every check before the confirmation: the box's checks on path, then that the name fits the order,
// then that the file opens as a regular file, holds at least one byte and fewer than 4 GiB (the
// order's size field). On success *file holds what the order and the file server need. Warning boxes.
ValidationResult CheckUpgradeFile(const std::string& path, upgrade_file* file);

// The order: the name (local text) terminated by a 0 byte, zeros up to offset 259, its length at
// 260, three zero bytes, the size little-endian at 264. Assumes the name fits.
upgrade_record UpgradeRequestRecord(std::string_view name, uint32_t size);
