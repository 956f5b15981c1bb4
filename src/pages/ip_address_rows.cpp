/*
 * Lays out, fills and reads the five address rows. All three functions walk the rows in the same
 * order (address, mask, gateway, first DNS, second DNS), so index i means the same field
 * everywhere.
 */
#include "pages/ip_address_rows.h"

#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/ip_address_field.h"
#include "ui/text_bridge.h"

using namespace ip_address_rows;

ip_address_fields AddIpAddressRows(QWidget* parent, int labelX, int fieldX, int firstY)
{
    struct Row
    {
        const char* label;
        const char* labelName;
        const char* fieldName;
    };
    const Row rows[] = {{TextKey("IP_Address"), "ipLabel", "ipField"},
                        {TextKey("Sub_Network"), "maskLabel", "maskField"},
                        {TextKey("Gate_Way"), "gatewayLabel", "gatewayField"},
                        {TextKey("Major_Dns"), "dns1Label", "dns1Field"},
                        {TextKey("Dns"), "dns2Label", "dns2Field"}};
    ip_address_fields fields{};
    // fields has five entries, matching the five rows. Row i is at firstY + i * 28, so row 3 is at
    // firstY + 84.
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const int y = firstY + static_cast<int>(i) * kRowPitch;
        // Each label is 8 units narrower than kLabelWidth.
        AddTabLabel(parent, rows[i].label, rows[i].labelName, UnitsRect(labelX, y, kLabelWidth - 8, kRowHeight));
        fields[i] = new CIpAddressField(parent);
        fields[i]->setObjectName(rows[i].fieldName);
        fields[i]->setGeometry(UnitsRect(fieldX, y, kFieldWidth, kRowHeight));
    }
    return fields;
}

void ShowIpAddresses(const ip_address_fields& fields, const ip_tab_input& input)
{
    const std::string* texts[] = {&input.ip, &input.mask, &input.gateway, &input.dns1, &input.dns2};
    // Each field shows its input string converted from the local encoding.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetText(LocalToQString(*texts[i]));
}

void ReadIpAddresses(const ip_address_fields& fields, ip_tab_input& input)
{
    std::string* texts[] = {&input.ip, &input.mask, &input.gateway, &input.dns1, &input.dns2};
    // All five strings are overwritten with the fields' current text.
    for (size_t i = 0; i < fields.size(); ++i)
        *texts[i] = QStringToLocal(fields[i]->Text());
}
