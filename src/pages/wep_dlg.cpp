/*
 * Lays out the WEP panel as a grid. The top row holds the encryption list and the default-key
 * list. Below it are four rows, each with a key label, a key field of kKeyLength characters and
 * that key's type list, named with suffixes 1 to 4. The constructor fills every list and field
 * from the values handed in. Read writes them back into the caller's input, and EnableAll switches
 * every control at once.
 */
#include "pages/wep_dlg.h"

#include <QComboBox>

#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/edit_field.h"

CWepDlg::CWepDlg(const wireless_security_input& shown, QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("wepPanel");
    AddTabLabel(this, TextKey("Encryption_Type"), "wepEncryptionLabel", UnitsRect(0, 0, kTabLabelWidth, kTabRowHeight));
    m_encryption = AddTabCombo(this, "wepEncryptionCombo", UnitsRect(kPanelFieldX, 0, 62, kTabRowHeight));
    FillCombo(m_encryption, WepEncryptionChoices(shown.wep_auth));
    AddTabLabel(this, TextKey("Default_key"), "wepDefaultKeyLabel",
                UnitsRect(kPanelRightLabelX, 0, kPanelRightFieldX - kPanelRightLabelX - 2, kTabRowHeight));
    m_defaultKey =
        AddTabCombo(this, "wepDefaultKeyCombo", UnitsRect(kPanelRightFieldX, 0, kTabRightFieldWidth, kTabRowHeight));
    FillCombo(m_defaultKey, WepDefaultKeyChoices(shown.wep_default_key));

    static constexpr const char* kLabels[] = {TextKey("Key1"), TextKey("Key2"), TextKey("Key3"), TextKey("Key4")};
    for (size_t k = 0; k < m_keys.size(); ++k)
    {
        // Row 0 holds the two top lists, so key k sits on row k + 1; the first key is one row
        // pitch down.
        const int y = kTabRowPitch * static_cast<int>(k + 1);
        const QString suffix = QString::number(k + 1);
        AddTabLabel(this, kLabels[k], qPrintable("wepKeyLabel" + suffix),
                    UnitsRect(0, y, kTabLabelWidth, kTabRowHeight));
        m_keys[k] =
            AddTabField(this, qPrintable("wepKeyField" + suffix),
                        UnitsRect(kPanelFieldX, y, kPanelRightFieldX - kPanelFieldX - 4, kTabRowHeight), kKeyLength);
        m_keys[k]->setText(QString::fromStdU16String(shown.wep_keys[k].text));
        m_types[k] = AddTabCombo(this, qPrintable("wepKeyTypeCombo" + suffix),
                                 UnitsRect(kPanelRightFieldX, y, kTabRightFieldWidth, kTabRowHeight));
        FillCombo(m_types[k], WepKeyTypeChoices(shown.wep_keys[k].type));
    }
}

void CWepDlg::Read(wireless_security_input& input) const
{
    input.wep_auth = ComboCode(m_encryption).value_or(input.wep_auth);
    input.wep_default_key = ComboCode(m_defaultKey).value_or(input.wep_default_key);
    // Key texts are always overwritten, even when empty, while the encryption, default key and key
    // type codes fall back to input's values.
    for (size_t k = 0; k < m_keys.size(); ++k)
    {
        input.wep_keys[k].text = m_keys[k]->text().toStdU16String();
        input.wep_keys[k].type = ComboCode(m_types[k]).value_or(input.wep_keys[k].type);
    }
}

// Only enabled state changes here; whether the panel is visible is left to its owner.
void CWepDlg::EnableAll(bool enabled)
{
    m_encryption->setEnabled(enabled);
    m_defaultKey->setEnabled(enabled);
    for (size_t k = 0; k < m_keys.size(); ++k)
    {
        m_keys[k]->setEnabled(enabled);
        m_types[k]->setEnabled(enabled);
    }
}
