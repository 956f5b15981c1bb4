// The second page of the bridge wizard: the SSID, channel and bandwidth of the chosen access point,
// and the security to join it with (the key, or the WEP sub-page). Every list, selection and check
// is the core's (bridge_settings); the page moves values between its controls and the core.
#pragma once

#include <optional>

#include "pages/tab_controls.h"
#include "protocol/bridge_info.h"
#include "protocol/config_info.h"
#include "protocol/survey_info.h"
#include "requests/bridge_settings.h"
#include "ui/t_dialog.h"

class CBridgeWepDlg;
class CEditField;
class CStaticText;
class QComboBox;
class QRadioButton;

class CBridgeSecureDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kSsidLength = 32;
    static constexpr int kKeyLength = 64;
    static constexpr int kIntervalLength = 5;

    CBridgeSecureDlg(const ap_info_stu& record, QWidget* parent);

    // Shows the page for an access point (its record all zero when it is gone from the survey).
    void Open(const config_otherwl_basic& ap);
    bridge_security_input Input() const;
    // The checks, then bytes 0 to 303 of blocks; the page keeps the block it filled.
    ValidationResult Collect(config_bridge& blocks);
    void FocusField(ValidationFocus focus);

    CEditField* SsidField() const { return m_ssid; }
    QComboBox* ChannelCombo() const { return m_channel; }
    CStaticText* BandwidthLabel() const { return m_bandwidthLabel; }
    QComboBox* BandwidthCombo() const { return m_bandwidth; }
    QComboBox* SecureModeCombo() const { return m_secureMode; }
    QRadioButton* CipherButton(int cipher) const;
    CEditField* KeyField() const { return m_key; }
    CEditField* IntervalField() const { return m_interval; }
    CBridgeWepDlg* WepPanel() const { return m_wep; }

private:
    void ShowLists();
    void ShowSecurityView(const security_view& view);
    void ReadSecurity(wireless_security_input& security) const;

    void OnBandwidthChosen();
    void OnChannelChosen();
    void OnSecureModeChosen();

    int m_apType;
    bridge_device m_device;
    config_otherwl_basic m_ap{};
    bridge_security_input m_input;
    config_bridge m_block{};

    CEditField* m_ssid = nullptr;
    QComboBox* m_channel = nullptr;
    CStaticText* m_bandwidthLabel = nullptr;
    QComboBox* m_bandwidth = nullptr;
    QComboBox* m_secureMode = nullptr;
    CStaticText* m_cipherLabel = nullptr;
    cipher_buttons m_ciphers{};
    CStaticText* m_keyLabel = nullptr;
    CEditField* m_key = nullptr;
    CStaticText* m_intervalLabel = nullptr;
    CEditField* m_interval = nullptr;
    CBridgeWepDlg* m_wep = nullptr;
};
