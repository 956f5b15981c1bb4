/*
 * Builds the bridge wizard's security page and moves values between its controls and the
 * bridge_security_input kept in m_input. The constructor lays out the rows and hides the interval
 * field and the WEP panel. Open takes in an access point, refills the lists and shows the controls
 * for the current security mode. Combo changes write back into m_input through the Choose calls.
 * ReadSecurity copies the typed cipher, key, interval and WEP values back before anything rebuilds
 * the security part. Collect runs the checks on Input() and, only on success, keeps a copy of the
 * filled block.
 */
#include "pages/bridge_secure_dlg.h"

#include <cstring>

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

#include "pages/bridge_wep_dlg.h"
#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kFirstRowY = 10;
// Rows on this page sit 3 units further apart than the tab pages' usual pitch.
constexpr int kRowPitch = kTabRowPitch + 3;
constexpr int kRowHeight = kTabRowHeight;

int RowY(int row)
{
    // Row 0 is at y 10 and each later row is one kRowPitch lower, so row 2 is at 10 + 2 *
    // kRowPitch.
    return kFirstRowY + row * kRowPitch;
}

QRect Label(int y)
{
    return UnitsRect(kTabLabelX, y, kTabLabelWidth, kRowHeight);
}

QRect RightLabel(int y)
{
    // The width stops 2 units short of the right-hand field, so the label ends before the field
    // begins.
    return UnitsRect(kTabRightLabelX, y, kTabRightFieldX - kTabRightLabelX - 2, kRowHeight);
}

} // namespace

// m_input starts from InitialBridgeSecurityInput, and Open later overwrites the parts that come
// from the access point.
CBridgeSecureDlg::CBridgeSecureDlg(const ap_info_stu& record, QWidget* parent)
    : CTDialog(parent, Kind::Child), m_apType(uint16_t{record.ap_type}), m_device(BridgeDeviceOf(record)),
      m_input(InitialBridgeSecurityInput())
{
    setObjectName("securePage");
    AddTabLabel(this, TextKey("Wireless_ssid"), "ssidLabel", Label(RowY(0)));
    m_ssid = AddTabField(this, "ssidField", UnitsRect(kTabFieldX, RowY(0), 120, kRowHeight), kSsidLength);

    AddTabLabel(this, TextKey("Wireless_channel"), "channelLabel", Label(RowY(1)));
    m_channel = AddTabCombo(this, "channelCombo", UnitsRect(kTabFieldX, RowY(1), 62, kRowHeight));
    m_bandwidthLabel = AddTabLabel(this, TextKey("BandWidth"), "bandwidthLabel", RightLabel(RowY(1)));
    m_bandwidth =
        AddTabCombo(this, "bandwidthCombo", UnitsRect(kTabRightFieldX, RowY(1), kTabRightFieldWidth, kRowHeight));

    AddTabLabel(this, TextKey("Wireless_secureMode"), "secureModeLabel", Label(RowY(2)));
    m_secureMode = AddTabCombo(this, "secureModeCombo", UnitsRect(kTabFieldX, RowY(2), 120, kRowHeight));

    const int panelY = RowY(3);
    m_cipherLabel = AddTabLabel(this, TextKey("Wireless_AutoType"), "cipherLabel", Label(panelY));
    m_ciphers = AddCipherButtons(this, kTabFieldX, panelY);
    m_keyLabel = AddTabLabel(this, TextKey("Wireless_Key"), "keyLabel", Label(panelY + kTabRowPitch));
    m_key = AddTabField(this, "keyField",
                        UnitsRect(kTabFieldX, panelY + kTabRowPitch, kTabRight - kTabFieldX, kRowHeight), kKeyLength);
    // The key update interval is always 0 from the wizard: the field holds it, out of sight.
    m_intervalLabel = AddTabLabel(this, TextKey("Key_time"), "intervalLabel", Label(panelY + 2 * kTabRowPitch));
    m_interval = AddTabField(this, "intervalField", UnitsRect(kTabFieldX, panelY + 2 * kTabRowPitch, 40, kRowHeight),
                             kIntervalLength, true);
    // The hidden interval field holds the initial input's psk_interval, and ReadSecurity reads the
    // value back from this field.
    m_interval->setText(QString::fromStdU16String(m_input.security.psk_interval));
    m_intervalLabel->hide();
    m_interval->hide();

    // The WEP panel covers the same area as the cipher, key and interval rows, starting at panelY
    // and five row pitches tall. Which of the two sets of controls shows follows the view's flags
    // in ShowSecurityView.
    m_wep = new CBridgeWepDlg(m_input.security, this);
    m_wep->setGeometry(UnitsRect(kTabLabelX, panelY, kTabRight - kTabLabelX, 5 * kTabRowPitch));
    m_wep->hide();

    // Translation runs after every control exists, so each one gets its text.
    TranslateWindow(this);
    ShowCipher(m_ciphers, m_input.security.psk_cipher);

    // The combos are connected last, so none of the setup above calls the handlers.
    connect(m_bandwidth, &QComboBox::currentIndexChanged, this, &CBridgeSecureDlg::OnBandwidthChosen);
    connect(m_channel, &QComboBox::currentIndexChanged, this, &CBridgeSecureDlg::OnChannelChosen);
    connect(m_secureMode, &QComboBox::currentIndexChanged, this, &CBridgeSecureDlg::OnSecureModeChosen);
}

void CBridgeSecureDlg::Open(const config_otherwl_basic& ap)
{
    // What was typed into the key fields stays; the rest follows the access point.
    ReadSecurity(m_input.security);
    // The access point is kept because Collect passes it to CollectBridgeSecurity.
    m_ap = ap;
    OpenBridgeSecurity(m_device, ap, m_input);
    m_ssid->setText(QString::fromStdU16String(m_input.ssid));
    // The lists are rebuilt after OpenBridgeSecurity because the choices are computed from the
    // device and the input that call just updated.
    ShowLists();
    ShowCipher(m_ciphers, m_input.security.psk_cipher);
    // When no mode is set, mode 0 is used. When no view comes back, the controls keep their
    // current visibility.
    if (const std::optional<security_view> view =
            ShowSecurityForMode(m_input.security.mode.value_or(0), m_input.security))
        ShowSecurityView(*view);
}

void CBridgeSecureDlg::ShowLists()
{
    const bridge_security_choices choices = BridgeSecurityChoices(m_device, m_input);
    FillCombo(m_channel, choices.channels);
    FillCombo(m_bandwidth, choices.bandwidths);
    // The bandwidth combo and its label are shown and enabled together, and only when the choices
    // enable bandwidth.
    m_bandwidth->setVisible(choices.bandwidths.enabled);
    m_bandwidth->setEnabled(choices.bandwidths.enabled);
    m_bandwidthLabel->setVisible(choices.bandwidths.enabled);
    m_bandwidthLabel->setEnabled(choices.bandwidths.enabled);
    FillCombo(m_secureMode, choices.security_modes);
}

QRadioButton* CBridgeSecureDlg::CipherButton(int cipher) const
{
    // The group's button ids are cipher codes. The result is null when no button has that id or
    // the button is not a QRadioButton.
    return qobject_cast<QRadioButton*>(m_ciphers.group->button(cipher));
}

void CBridgeSecureDlg::ShowSecurityView(const security_view& view)
{
    // All six PSK controls, the combined-cipher button included, follow pskShown.
    for (QWidget* control : std::initializer_list<QWidget*>{m_cipherLabel, m_ciphers.aes, m_ciphers.tkip,
                                                            m_ciphers.tkipAndAes, m_keyLabel, m_key})
        control->setVisible(view.pskShown);
    // This list leaves out the TKIP-and-AES button, which has its own flag, so that choice can be
    // disabled while the other ciphers stay enabled.
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_cipherLabel, m_ciphers.aes, m_ciphers.tkip, m_keyLabel, m_key})
        input->setEnabled(view.pskEnabled);
    m_ciphers.tkipAndAes->setEnabled(view.bothCiphersEnabled);
    m_wep->setVisible(view.wepShown);
}

void CBridgeSecureDlg::ReadSecurity(wireless_security_input& security) const
{
    // Reads the controls into the given structure. The WEP panel fills its own fields through
    // Read.
    security.psk_cipher = CheckedCipher(m_ciphers);
    security.psk_key = m_key->text().toStdU16String();
    security.psk_interval = m_interval->text().toStdU16String();
    m_wep->Read(security);
}

bridge_security_input CBridgeSecureDlg::Input() const
{
    // This works on a copy of m_input with the current SSID and security fields, so m_input itself
    // is never changed here.
    bridge_security_input input = m_input;
    input.ssid = m_ssid->text().toStdU16String();
    ReadSecurity(input.security);
    return input;
}

ValidationResult CBridgeSecureDlg::Collect(config_bridge& blocks)
{
    // A result that tests false means success. Only then are the first kBridgeSecurityBlockSize
    // bytes of blocks copied into m_block.
    const ValidationResult failure = CollectBridgeSecurity(m_apType, m_ap, Input(), blocks);
    if (!failure)
        std::memcpy(&m_block, &blocks, kBridgeSecurityBlockSize);
    return failure;
}

void CBridgeSecureDlg::FocusField(ValidationFocus focus)
{
    // Only an SSID failure has a field on this page. Any other focus leaves the focus where it is.
    if (focus != ValidationFocus::Ssid)
        return;
    m_ssid->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets the user type over the rejected SSID.
    m_ssid->selectAll();
}

void CBridgeSecureDlg::OnBandwidthChosen()
{
    const std::optional<int> bandwidth = ComboCode(m_bandwidth);
    // When the current item has no code, for example in an empty combo, nothing changes.
    if (!bandwidth)
        return;
    ChooseBridgeBandwidth(m_device, m_input, *bandwidth);
    // The channel choices are recomputed from the input that the bandwidth choice has just
    // updated.
    FillCombo(m_channel, BridgeSecurityChoices(m_device, m_input).channels);
}

void CBridgeSecureDlg::OnChannelChosen()
{
    // Only the channel is stored; no list is rebuilt.
    if (const std::optional<int> channel = ComboCode(m_channel))
        m_input.channel = *channel;
}

void CBridgeSecureDlg::OnSecureModeChosen()
{
    const std::optional<int> mode = ComboCode(m_secureMode);
    if (!mode)
        return;
    // The typed values are read first, so the mode change starts from what the user entered rather
    // than older values.
    ReadSecurity(m_input.security);
    const std::optional<security_view> view = ChooseBridgeSecurityMode(m_input, *mode);
    // The cipher buttons are shown again from m_input, which ChooseBridgeSecurityMode received by
    // reference.
    ShowCipher(m_ciphers, m_input.security.psk_cipher);
    // Without a view, the controls keep their current visibility.
    if (view)
        ShowSecurityView(*view);
}
