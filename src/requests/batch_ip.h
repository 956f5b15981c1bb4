// Addresses for many devices from one range: the batch IP dialog's checks, the walk that hands out
// the addresses in selection order, the request each device gets, and what stands in the way (a
// range too short, an address another device holds).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "requests/request_link.h"
#include "requests/selection_entry.h"
#include "requests/validation_checks.h"
#include "support/language.h"

// The six address fields as dotted texts ("" or "0.0.0.0" for an empty field).
struct batch_ip_input
{
    std::string begin;
    std::string end; // takes no part for one device
    std::string mask;
    std::string gateway;
    std::string dns1;
    std::string dns2;
};

// The fields as the dialog opens them from a device's 22-byte IP block (ip_mode, address, mask,
// gateway, two DNS servers, apply byte): each address dotted, "0.0.0.0" included; no end.
batch_ip_input BatchIpPrefill(std::span<const uint8_t, 22> ipBlock);

// The dialog's check sequence; the steps about the end address run only for several devices.
// Plain boxes.
ValidationResult CheckBatchIp(const batch_ip_input& input, size_t deviceCount);

// The addresses the devices get, in selection order: begin for one device; for several the walk
// from begin to end, skipping addresses ending in .0 or .255, at most deviceCount of them (fewer
// when the range runs out). Assumes the checks passed.
std::vector<std::string> BatchIpAddresses(const batch_ip_input& input, size_t deviceCount);

// How many addresses the walk has to hand out: 1 for one device (begin), else every address from
// begin to end that ends neither in .0 nor in .255. Fewer than the devices: the range is too short,
// and the devices beyond them get nothing. Assumes the checks passed.
uint64_t CountUsableAddresses(const batch_ip_input& input, size_t deviceCount);

// What Save says before anything is sent, as language keys: the range is too short (the devices,
// then the usable addresses), and the question that follows (the number that would get one).
constexpr const char* kBatchIpRangeShortText =
    TextKey("%d devices are selected, but the range holds only %d usable addresses.");
constexpr const char* kBatchIpFirstOnlyQuestion = TextKey("Give addresses to the first %d devices only?");
// An address of the walk that a device outside the selection holds (the address, then the device),
// and the question after the list of them.
constexpr const char* kBatchIpCollisionText = TextKey("The address %s is already used by %s, which is not selected.");
constexpr const char* kBatchIpMoreCollisionsText = TextKey("%d more addresses of the range are used by other devices.");
constexpr const char* kBatchIpSendAnywayQuestion = TextKey("Send the addresses anyway?");

// The IP request for one device moving to address: ip_mode 1, the addresses, apply byte 1.
std::array<uint8_t, 22> BatchIpPayload(const batch_ip_input& input, const std::string& address);

// A stored device, as the store lists it.
struct stored_address
{
    std::string ip;
    std::string mac;
};

// The addresses of the walk that a stored device outside the selection already holds, each with
// that device.
std::vector<stored_address> FindAddressCollisions(const std::vector<std::string>& addresses,
                                                  const std::vector<selection_entry>& selection,
                                                  const std::vector<stored_address>& stored);

// Announces and sends each device its new address, in selection order, with the log line of one
// device or the send count of several; the devices beyond the addresses get nothing. Stops
// between two devices when asked.
void SendBatchIp(IRequestLink& link, const std::vector<selection_entry>& selection, const batch_ip_input& input,
                 std::stop_token stop = {});
