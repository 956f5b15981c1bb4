/*
 * Validates the batch IP dialog's six address fields, walks the range from begin to end as 32-bit
 * numbers, and builds the 22-byte request each selected device gets. BatchIpAddresses,
 * CountUsableAddresses and BatchIpPayload read the texts through BytesOf, which turns an
 * unparsable text into all-zero bytes instead of failing, so CheckBatchIp has to pass first.
 * SendBatchIp pairs the walk's n-th address with the n-th selected device and sends nothing to
 * devices past the last address. FindAddressCollisions checks that same walk against stored
 * devices outside the selection.
 */
#include "requests/batch_ip.h"

#include <algorithm>
#include <optional>

#include "protocol/address_text.h"
#include "protocol/message_types.h"
#include "support/language.h"
#include "support/log.h"
#include "support/validation_rules.h"

namespace
{

// Every batch IP failure shows as a plain message box with no field to focus.
ValidationFailure Fail(const char* key)
{
    return ValidationFailure{key, MessageBoxKind::Plain, ValidationFocus::None, {}};
}

// An address text that does not parse yields all-zero bytes, so every caller depends on
// CheckBatchIp having rejected such texts.
AddressBytes BytesOf(std::string_view text)
{
    return ParseAddressText(text).value_or(AddressBytes{});
}

uint32_t NumberOf(std::string_view text)
{
    const AddressBytes b = BytesOf(text);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

// The inverse of NumberOf: the number splits back into four octets, highest first, and is
// formatted as dotted text.
std::string TextOf(uint32_t number)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(number >> 24), static_cast<uint8_t>(number >> 16),
                              static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
    return IpBytesToText(std::span<const uint8_t, 4>(bytes, 4));
}

} // namespace

// Byte 0 of the block (ip_mode) is skipped. The five addresses sit at offsets 1, 5, 9, 13 and 17,
// four bytes each, and the end field opens empty.
batch_ip_input BatchIpPrefill(std::span<const uint8_t, 22> ipBlock)
{
    const auto at = [&](size_t offset) { return IpBytesToText(ipBlock.subspan(offset).first<4>()); };
    return {at(1), "", at(5), at(9), at(13), at(17)};
}

// The checks run in a fixed order and the first failure returns, so the message shown is always
// the earliest problem. For a single device every step that reads end is skipped.
ValidationResult CheckBatchIp(const batch_ip_input& input, size_t deviceCount)
{
    const bool several = deviceCount > 1;
    const bool gatewaySet = !IsUnsetAddress(input.gateway);
    if (!IsValidIpAddress(input.begin, false))
        return Fail(TextKey("The ip address is invalid!"));
    if (!IsValidSubnetMask(input.mask))
        return Fail(TextKey("The subnet mask is invalid!"));
    if (!IsValidIpAddress(input.gateway, true))
        return Fail(TextKey("The gateway address is invalid!"));
    if (input.begin == input.gateway)
        return Fail(TextKey("The ip address and gateway address cannot be the same!"));
    if (several && !IsValidIpAddress(input.end, false))
        return Fail(TextKey("The ip address is invalid!"));
    if (several && NumberOf(input.begin) >= NumberOf(input.end))
        return Fail(TextKey("The ip address is invalid!"));
    if (several && input.end == input.gateway)
        return Fail(TextKey("The ip address and gateway address cannot be the same!"));
    const AddressBytes mask = BytesOf(input.mask);
    if (NetworkAddressOf(BytesOf(input.begin), mask) == input.begin)
        return Fail(TextKey("IP Address can't be the network segment!"));
    // The subnet steps run only when a gateway is set. With several devices, both begin and end
    // must share the gateway's subnet.
    if (gatewaySet && !IsSameSubnet(BytesOf(input.gateway), BytesOf(input.begin), mask))
        return Fail(TextKey("Ip address and gateway address is not in the same subnet!"));
    if (gatewaySet && several && !IsSameSubnet(BytesOf(input.gateway), BytesOf(input.end), mask))
        return Fail(TextKey("Ip address and gateway address is not in the same subnet!"));
    if (!IsValidIpAddress(input.dns1, true))
        return Fail(TextKey("The primary DNS Server is invalid!"));
    if (!IsValidIpAddress(input.dns2, true))
        return Fail(TextKey("The secondary DNS Server is invalid!"));
    if (!AreDnsServersDistinct(input.dns1, input.dns2))
        return Fail(TextKey("Primary DNS Server and Secondary DNS Server can't be the same!"));
    // An empty result means every check passed.
    return std::nullopt;
}

std::vector<std::string> BatchIpAddresses(const batch_ip_input& input, size_t deviceCount)
{
    if (deviceCount == 0)
        return {};
    // One device gets begin unchanged, even when it ends in .0 or .255, and end is never read.
    if (deviceCount == 1)
        return {input.begin};
    std::vector<std::string> addresses;
    const uint32_t end = NumberOf(input.end);
    // 64-bit, so that an end of 255.255.255.255 cannot wrap the walk around.
    for (uint64_t a = NumberOf(input.begin); a <= end && addresses.size() < deviceCount; ++a)
    {
        const uint8_t last = static_cast<uint8_t>(a);
        if (last != 0 && last != 255)
            addresses.push_back(TextOf(static_cast<uint32_t>(a)));
    }
    return addresses;
}

uint64_t CountUsableAddresses(const batch_ip_input& input, size_t deviceCount)
{
    // For zero or one device the count is 1, standing for begin alone.
    if (deviceCount <= 1)
        return 1;
    const uint64_t begin = NumberOf(input.begin);
    const uint64_t end = NumberOf(input.end);
    if (end < begin)
        return 0;
    // Numbers from 0 to x whose last octet is last.
    const auto endingIn = [](uint64_t x, uint64_t last) { return x < last ? 0 : (x - last) / 256 + 1; };
    // between(last) counts the numbers in [begin, end] ending in last: those up to end minus those
    // up to begin-1. A begin of 0 has nothing below it, which also keeps begin-1 from wrapping.
    const auto between = [&](uint64_t last)
    { return endingIn(end, last) - (begin == 0 ? 0 : endingIn(begin - 1, last)); };
    return end - begin + 1 - between(0) - between(255);
}

// Layout: byte 0 is ip_mode 1, bytes 1 to 20 hold the address, mask, gateway, DNS 1 and DNS 2 at
// four bytes each, and byte 21 is the apply byte 1.
std::array<uint8_t, 22> BatchIpPayload(const batch_ip_input& input, const std::string& address)
{
    std::array<uint8_t, 22> payload{};
    payload[0] = 1;
    const std::string_view fields[] = {address, input.mask, input.gateway, input.dns1, input.dns2};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const AddressBytes bytes = BytesOf(fields[i]);
        std::copy(bytes.begin(), bytes.end(), payload.begin() + 1 + 4 * i);
    }
    payload[21] = 1;
    return payload;
}

// Every walk address is compared with every stored device. A device whose MAC matches any selected
// entry is never a collision, so a selected device that already holds an address in the range is
// not reported.
std::vector<stored_address> FindAddressCollisions(const std::vector<std::string>& addresses,
                                                  const std::vector<selection_entry>& selection,
                                                  const std::vector<stored_address>& stored)
{
    std::vector<stored_address> collisions;
    for (const std::string& address : addresses)
        for (const stored_address& device : stored)
        {
            const bool selected = std::any_of(selection.begin(), selection.end(),
                                              [&](const selection_entry& entry) { return entry.mac == device.mac; });
            if (!selected && device.ip == address)
                collisions.push_back(device);
        }
    return collisions;
}

void SendBatchIp(IRequestLink& link, const std::vector<selection_entry>& selection, const batch_ip_input& input,
                 std::stop_token stop)
{
    const std::vector<std::string> addresses = BatchIpAddresses(input, selection.size());
    int sent = 0;
    for (size_t n = 0; n < addresses.size(); ++n)
    {
        // Stop is checked before each device, so requests already handed to the link stay sent and
        // only the remaining devices are skipped.
        if (stop.stop_requested())
            return;
        const selection_entry& entry = selection[n];
        const std::array<uint8_t, 22> payload = BatchIpPayload(input, addresses[n]);
        link.UpdateManageApIp(entry.mac, entry.ip, addresses[n]);
        // The per-device log line appears only for a single selection; several devices get one
        // summary line after the loop instead.
        if (selection.size() == 1)
            LOG_INFO("SendPacketMutilcast KAVRO_APIpSetRequest");
        link.SendPacketMutilcast(entry.ip, kMsgIpSet, payload.data(), payload.size(), entry.mac, true);
        ++sent;
    }
    // A stop request returns before this point, so an interrupted batch logs no count.
    if (selection.size() > 1)
        LOG_INFO("SendPacketMutilcast KAVRO_APIpSetReques sendCount:%d", sent);
}
