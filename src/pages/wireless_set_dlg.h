// The wireless tab of the configuration dialog: SSID, radio lists, power, DFS and the security
// controls with the WEP and RADIUS panels. Every list, selection and enabling rule is the core's
// (wireless_settings); the tab moves values between its controls and the core.
#pragma once

#include "pages/config_tab_dlg.h"
#include "pages/tab_controls.h"
#include "protocol/config_info.h"
#include "requests/wireless_settings.h"

class CEditField;
class CStaticText;
class CWepDlg;
class CWpaDlg;
class QCheckBox;
class QComboBox;
class QRadioButton;

class CWirelessSetDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    static constexpr int kSsidLength = 32;
    static constexpr int kKeyLength = 64;
    static constexpr int kIntervalLength = 5;

    CWirelessSetDlg(const ap_info_stu& record, QWidget* parent);

    wireless_tab_input Input() const;
    void FocusField(ValidationFocus focus) override;

    CEditField* SsidField() const { return m_ssid; }
    QCheckBox* SsidHideBox() const { return m_ssidHide; }
    QCheckBox* DfsBox() const { return m_dfs; }
    QComboBox* NetworkModeCombo() const { return m_networkMode; }
    QComboBox* BandwidthCombo() const { return m_bandwidth; }
    CEditField* PowerField() const { return m_power; }
    CStaticText* PowerRangeText() const { return m_powerRange; }
    QComboBox* CountryCombo() const { return m_country; }
    QComboBox* ChannelCombo() const { return m_channel; }
    QComboBox* ExtensionChannelCombo() const { return m_extension; }
    QComboBox* SecureModeCombo() const { return m_secureMode; }
    QRadioButton* CipherButton(int cipher) const;
    CEditField* KeyField() const { return m_key; }
    CEditField* IntervalField() const { return m_interval; }
    CWepDlg* WepPanel() const { return m_wep; }
    CWpaDlg* RadiusPanel() const { return m_wpa; }

private:
    void CreateRadioControls();
    void CreateSecurityControls();
    void ShowLists(const wireless_refill& refill);
    void ApplyEnabling();
    void ShowSecurityView(const security_view& view);
    void ReadSecurity(wireless_security_input& security) const;

    void OnNetworkModeChosen();
    void OnBandwidthChosen();
    void OnCountryChosen();
    void OnChannelChosen();
    void OnExtensionChannelChosen();
    void OnDfsClicked();
    void OnSecureModeChosen();

    wireless_device m_device;
    // The selections of the lists as the core keeps them; the text fields and boxes are read on Save.
    wireless_tab_input m_input;
    security_view m_securityView;

    CEditField* m_ssid = nullptr;
    QCheckBox* m_ssidHide = nullptr;
    CStaticText* m_dfsLabel = nullptr;
    QCheckBox* m_dfs = nullptr;
    QComboBox* m_networkMode = nullptr;
    QComboBox* m_bandwidth = nullptr;
    CEditField* m_power = nullptr;
    CStaticText* m_powerRange = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_channel = nullptr;
    QComboBox* m_extension = nullptr;

    QComboBox* m_secureMode = nullptr;
    CStaticText* m_cipherLabel = nullptr;
    cipher_buttons m_ciphers{};
    CStaticText* m_keyLabel = nullptr;
    CEditField* m_key = nullptr;
    CStaticText* m_intervalLabel = nullptr;
    CEditField* m_interval = nullptr;
    CWepDlg* m_wep = nullptr;
    CWpaDlg* m_wpa = nullptr;
};
