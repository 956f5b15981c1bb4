// The five address rows of the IP settings (address, mask, gateway, first and second DNS), which the
// IP tab and the bridge wizard's IP page both show: a label before each field, one row every kRowPitch.
#pragma once

#include <array>

#include "requests/ip_settings.h"

class CIpAddressField;
class QWidget;

using ip_address_fields = std::array<CIpAddressField*, 5>;

namespace ip_address_rows
{
constexpr int kLabelWidth = 86;
constexpr int kFieldWidth = 124;
constexpr int kRowHeight = 14;
constexpr int kRowPitch = 28;
} // namespace ip_address_rows

// The rows from firstY down, labels at labelX and fields at fieldX (dialog units).
ip_address_fields AddIpAddressRows(QWidget* parent, int labelX, int fieldX, int firstY);

void ShowIpAddresses(const ip_address_fields& fields, const ip_tab_input& input);
void ReadIpAddresses(const ip_address_fields& fields, ip_tab_input& input);
