/*
 * Turns the IP tab's five address texts and its name into the IP and name payloads of the send
 * area. It works from a record's current configuration. A new 22-byte IP block is built over the
 * record's block and compared with it. Only a block that differs goes through the address checks
 * and the in-use check. The name is always checked, cut to the byte limit, and flagged when it
 * differs from the record's.
 */
#include "requests/ip_settings.h"

#include <cstring>
#include <optional>
#include <strings.h>

#include "protocol/address_text.h"
#include "support/language.h"
#include "support/operate_character.h"
#include "support/text_convert.h"
#include "support/validation_rules.h"

namespace
{

std::string AddressText(const uint8_t (&bytes)[4])
{
    // Renders the four bytes as dotted text through the protocol helper.
    return IpBytesToText(std::span<const uint8_t, 4>(bytes, 4));
}

// An empty field is 0.0.0.0; a text that is no address has no bytes.
std::optional<AddressBytes> FieldBytes(std::string_view text)
{
    if (text.empty())
        return AddressBytes{};
    return ParseAddressText(text);
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && strncasecmp(left.data(), right.data(), left.size()) == 0;
}

// The new IP block from the record's, with the five fields; nothing when a field holds no address.
std::optional<std::array<uint8_t, 22>> NewIpBlock(const ap_config_info& config, const ip_tab_input& input)
{
    // Bytes outside the five addresses keep the record's values, so only the edited fields can
    // make the block differ.
    std::array<uint8_t, 22> block{};
    const std::span<const uint8_t> current = ConfigBlockBytes(config, kConfigIpBlock);
    std::copy(current.begin(), current.end(), block.begin());
    const std::string_view fields[] = {input.ip, input.mask, input.gateway, input.dns1, input.dns2};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const std::optional<AddressBytes> bytes = FieldBytes(fields[i]);
        if (!bytes)
            return std::nullopt;
        // Each address takes four bytes from offset 1. For example, ip goes to bytes 1 to 4 and
        // dns2 (i = 4) to bytes 17 to 20.
        std::copy(bytes->begin(), bytes->end(), block.begin() + 1 + 4 * i);
    }
    return block;
}

} // namespace

ip_tab_input IpTabInputFromRecord(const ap_info_stu& record)
{
    const ap_config_info& c = record.config;
    return {AddressText(c.ip),      AddressText(c.ip_mask), AddressText(c.ip_gateway),
            AddressText(c.ip_dns1), AddressText(c.ip_dns2), LocalToWide(c.ap_name.View())};
}

ValidationResult CheckAddressNotInUse(std::string_view address, std::string_view currentAddress,
                                      const DeviceIpList& deviceIps)
{
    // Keeping the current address, or having no table query, passes without reading the table.
    if (address == currentAddress || !deviceIps)
        return std::nullopt;
    for (const std::string& used : deviceIps())
        if (EqualsIgnoringCase(used, address))
            return ValidationFailure{TextKey("The ip address is already in use, please respecify!"),
                                     MessageBoxKind::Plain,
                                     ValidationFocus::None,
                                     {}};
    return std::nullopt;
}

ValidationResult CollectIpTab(ap_info_stu& record, const ip_tab_input& input, const DeviceIpList& deviceIps,
                              config_send_area& area)
{
    // The IP and name parts are reset first, so a failure below leaves them cleared rather than
    // holding a previous save's values.
    area.ip_changed = false;
    area.name_changed = false;
    area.ip.fill(0);
    area.name.fill(0);

    ap_config_info& config = record.config;
    // This is set before the new and current blocks are built from the record, so both carry the
    // same mode.
    config.ip_mode = 1;
    const std::optional<std::array<uint8_t, 22>> block = NewIpBlock(config, input);
    const std::span<const uint8_t> current = ConfigBlockBytes(config, kConfigIpBlock);
    // A field that is not an address also counts as a change, so CheckIpSettings runs and reports
    // it.
    area.ip_changed = !block || !std::equal(block->begin(), block->end(), current.begin());
    if (area.ip_changed)
    {
        if (ValidationResult failure = CheckIpSettings(input.ip, input.mask, input.gateway, input.dns1, input.dns2))
            return failure;
        // The current address is compared as rendered text, in the same dotted form the tab
        // started with.
        if (ValidationResult failure = CheckAddressNotInUse(input.ip, AddressText(config.ip), deviceIps))
            return failure;
        // The checks passed, so every field holds an address.
        area.ip = *block;
        // Marks the IP request as applying the change itself. ApplyIpWithVlan may clear this
        // later.
        area.ip[kIpApplyByte] = 1;
    }

    if (ValidationResult failure = CheckDeviceName(input.name, uint16_t{record.ap_type}))
        return failure;
    std::string name = WideToLocal(input.name);
    // The limit is applied to the locale's bytes after conversion, not to the typed UTF-16
    // characters.
    if (name.size() > kNameByteLimit)
        name.resize(kNameByteLimit);
    ap_text_field<32> nameBlock;
    nameBlock.Assign(name);
    std::memcpy(area.name.data(), &nameBlock, sizeof(nameBlock));
    // The name is compared after truncation, so a long name whose first bytes match the record's
    // counts as unchanged.
    area.name_changed = nameBlock.View() != config.ap_name.View();
    return std::nullopt;
}

ap_text_field<32> DeviceNameRequest(std::string_view localName)
{
    ap_text_field<32> block;
    // Only the device's text form, as converted by LocalTextToDevice, goes into the block.
    block.Assign(LocalTextToDevice(localName));
    return block;
}
