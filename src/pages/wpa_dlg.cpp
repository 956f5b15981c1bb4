/*
 * Builds the RADIUS panel from a wireless_security_input and later copies its controls back into
 * one. The panel has five inputs on four rows: the cipher and port share the first row, then come
 * the server, the key and the interval. The constructor fills each input from the shown values.
 * Read overwrites the five radius fields of the input it is given. EnableAll switches all five
 * inputs together and leaves their labels as they are.
 */
#include "pages/wpa_dlg.h"

#include <QComboBox>

#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/ip_address_field.h"
#include "ui/text_bridge.h"

CWpaDlg::CWpaDlg(const wireless_security_input& shown, QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("radiusPanel");
    AddTabLabel(this, TextKey("Encryption_Type"), "radiusCipherLabel", UnitsRect(0, 0, kTabLabelWidth, kTabRowHeight));
    m_cipher = AddTabCombo(this, "radiusCipherCombo", UnitsRect(kPanelFieldX, 0, 62, kTabRowHeight));
    FillCombo(m_cipher, RadiusCipherChoices(shown.radius_cipher));
    AddTabLabel(this, TextKey("Radius_port"), "radiusPortLabel",
                UnitsRect(kPanelRightLabelX, 0, kPanelRightFieldX - kPanelRightLabelX - 2, kTabRowHeight));
    // A port is at most five digits.
    m_port = AddTabField(this, "radiusPortField", UnitsRect(kPanelRightFieldX, 0, 40, kTabRowHeight), 5, true);
    m_port->setText(QString::fromStdU16String(shown.radius_port));

    AddTabLabel(this, TextKey("Radius_server_ip"), "radiusServerLabel",
                UnitsRect(0, kTabRowPitch, kTabLabelWidth, kTabRowHeight));
    // The server address uses an IP field, not an edit field. Its text goes through the local code
    // page, where the port, key and interval are UTF-16 text, and Read converts it back the same
    // way.
    m_server = new CIpAddressField(this);
    m_server->setObjectName("radiusServerField");
    m_server->setGeometry(UnitsRect(kPanelFieldX, kTabRowPitch, 110, kTabRowHeight));
    m_server->SetText(LocalToQString(shown.radius_server));

    AddTabLabel(this, TextKey("Radius_Key"), "radiusKeyLabel",
                UnitsRect(0, 2 * kTabRowPitch, kTabLabelWidth, kTabRowHeight));
    m_key = AddTabField(this, "radiusKeyField",
                        UnitsRect(kPanelFieldX, 2 * kTabRowPitch, kTabRight - kTabFieldX, kTabRowHeight), kKeyLength);
    m_key->setText(QString::fromStdU16String(shown.radius_key));

    AddTabLabel(this, TextKey("Radius_Key_time"), "radiusIntervalLabel",
                UnitsRect(0, 3 * kTabRowPitch, kTabLabelWidth, kTabRowHeight));
    m_interval = AddTabField(this, "radiusIntervalField", UnitsRect(kPanelFieldX, 3 * kTabRowPitch, 40, kTabRowHeight),
                             kIntervalLength, true);
    m_interval->setText(QString::fromStdU16String(shown.radius_interval));
}

void CWpaDlg::Read(wireless_security_input& input) const
{
    // ComboCode gives no value when nothing is chosen in the list. In that case the cipher already
    // in input is kept instead of being overwritten.
    input.radius_cipher = ComboCode(m_cipher).value_or(input.radius_cipher);
    input.radius_server = QStringToLocal(m_server->Text());
    input.radius_port = m_port->text().toStdU16String();
    input.radius_key = m_key->text().toStdU16String();
    input.radius_interval = m_interval->text().toStdU16String();
}

void CWpaDlg::EnableAll(bool enabled)
{
    // Only the five inputs change; every label keeps its state whatever the flag is.
    for (QWidget* input : std::initializer_list<QWidget*>{m_cipher, m_server, m_port, m_key, m_interval})
        input->setEnabled(enabled);
}
