/*
 * Builds the IP tab from a device record and reads it back. The constructor lays out the address
 * rows, then a name row below them, fills both from the record and translates the tab last. Input
 * collects the fields as typed for the core's checks. FocusField moves the cursor into the name
 * field when a failed check points at it.
 */
#include "pages/ip_set_dlg.h"

#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 16;
constexpr int kFieldX = 104;
constexpr int kFirstRowY = 34;

} // namespace

CIPSetDlg::CIPSetDlg(const ap_info_stu& record, QWidget* parent) : CConfigTabDlg(parent)
{
    using namespace ip_address_rows;
    setObjectName("ipTab");
    const ip_tab_input shown = IpTabInputFromRecord(record);
    m_addresses = AddIpAddressRows(this, kLabelX, kFieldX, kFirstRowY);
    ShowIpAddresses(m_addresses, shown);
    // The name row follows the address rows.
    const int nameY = kFirstRowY + static_cast<int>(m_addresses.size()) * kRowPitch;
    AddTabLabel(this, TextKey("Wireless_location"), "nameLabel",
                UnitsRect(kLabelX, nameY, kLabelWidth - 8, kRowHeight));
    m_name = AddTabField(this, "nameField", UnitsRect(kFieldX, nameY, kFieldWidth, kRowHeight), kNameLength);
    m_name->setText(QString::fromStdU16String(shown.name));
    // Runs after every row exists, so the address labels and the name label are all translated.
    TranslateWindow(this);
}

ip_tab_input CIPSetDlg::Input() const
{
    ip_tab_input input;
    ReadIpAddresses(m_addresses, input);
    input.name = m_name->text().toStdU16String();
    return input;
}

void CIPSetDlg::FocusField(ValidationFocus focus)
{
    // Other focus values are left alone here; no address field is focused.
    if (focus == ValidationFocus::Name)
    {
        m_name->setFocus(Qt::OtherFocusReason);
        m_name->selectAll();
    }
}
