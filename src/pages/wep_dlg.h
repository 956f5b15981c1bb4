// The WEP panel of the wireless tab: open or shared key, the default key, and four keys with their
// types. It shows what the tab hands it and hands back what it holds; the checks are the core's.
#pragma once

#include <array>

#include "requests/wireless_security.h"
#include "ui/t_dialog.h"

class CEditField;
class QComboBox;

class CWepDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kKeyLength = 26;

    CWepDlg(const wireless_security_input& shown, QWidget* parent);

    // The panel's values into input; a list without a selection keeps the value input holds.
    void Read(wireless_security_input& input) const;
    void EnableAll(bool enabled);

    QComboBox* EncryptionCombo() const { return m_encryption; }
    QComboBox* DefaultKeyCombo() const { return m_defaultKey; }
    CEditField* KeyField(int key) const { return m_keys.at(static_cast<size_t>(key)); }
    QComboBox* KeyTypeCombo(int key) const { return m_types.at(static_cast<size_t>(key)); }

private:
    QComboBox* m_encryption = nullptr;
    QComboBox* m_defaultKey = nullptr;
    std::array<CEditField*, 4> m_keys{};
    std::array<QComboBox*, 4> m_types{};
};
