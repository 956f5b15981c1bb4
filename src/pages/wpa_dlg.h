// The RADIUS panel of the wireless tab: the cipher, the server's address and port, the key and its
// update interval. It shows what the tab hands it and hands back what it holds; the checks are the
// core's.
#pragma once

#include "requests/wireless_security.h"
#include "ui/t_dialog.h"

class CEditField;
class CIpAddressField;
class QComboBox;

class CWpaDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kKeyLength = 64;
    static constexpr int kIntervalLength = 5;

    CWpaDlg(const wireless_security_input& shown, QWidget* parent);

    // The panel's values into input; a list without a selection keeps the value input holds.
    void Read(wireless_security_input& input) const;
    void EnableAll(bool enabled);

    QComboBox* CipherCombo() const { return m_cipher; }
    CIpAddressField* ServerField() const { return m_server; }
    CEditField* PortField() const { return m_port; }
    CEditField* KeyField() const { return m_key; }
    CEditField* IntervalField() const { return m_interval; }

private:
    QComboBox* m_cipher = nullptr;
    CIpAddressField* m_server = nullptr;
    CEditField* m_port = nullptr;
    CEditField* m_key = nullptr;
    CEditField* m_interval = nullptr;
};
