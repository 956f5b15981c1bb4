/*
 * Builds the wireless tab from a record: the radio settings, then the security settings below a
 * separator, with the WEP and WPA panels stacked on the same rectangle as the PSK rows. m_input is
 * the working copy of the tab's input. Each list handler passes its choice and m_input to the core
 * and refills only the lists named in the wireless_refill that comes back; ShowLists refills them
 * from WirelessTabChoices. The core's enabling flags and security view decide which controls show
 * and which accept input. Input lays the edited texts over m_input.
 */
#include "pages/wireless_set_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "app/application_app.h"
#include "pages/tab_controls.h"
#include "pages/wep_dlg.h"
#include "pages/wpa_dlg.h"
#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = kTabLabelX;
constexpr int kLabelWidth = kTabLabelWidth;
constexpr int kFieldX = kTabFieldX;
constexpr int kRightLabelX = kTabRightLabelX;
constexpr int kRightFieldX = kTabRightFieldX;
constexpr int kRightFieldWidth = kTabRightFieldWidth;
constexpr int kRowHeight = kTabRowHeight;
constexpr int kRowPitch = kTabRowPitch;
constexpr int kFirstRowY = 8;
// The separator sits two units below where a sixth radio row would start. Security mode comes 6
// units lower, and the panels start one row pitch under that.
constexpr int kSeparatorY = kFirstRowY + 5 * kRowPitch + 2;
constexpr int kSecurityY = kSeparatorY + 6;
constexpr int kPanelY = kSecurityY + kRowPitch;

int RowY(int row)
{
    return kFirstRowY + row * kRowPitch;
}

QRect Label(int y)
{
    return UnitsRect(kLabelX, y, kLabelWidth, kRowHeight);
}

// The right label ends 2 units before its field.
QRect RightLabel(int y)
{
    return UnitsRect(kRightLabelX, y, kRightFieldX - kRightLabelX - 2, kRowHeight);
}

QCheckBox* AddBox(QWidget* parent, const char* key, const char* objectName, const QRect& geometry)
{
    auto* box = new QCheckBox(key, parent);
    box->setObjectName(objectName);
    box->setFont(StaticFont());
    box->setGeometry(geometry);
    return box;
}

} // namespace

CWirelessSetDlg::CWirelessSetDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_device(WirelessDeviceOf(record)), m_input(WirelessTabInputFromRecord(record))
{
    setObjectName("wirelessTab");
    CreateRadioControls();
    CreateSecurityControls();
    // The range shows the record's numbers; for example, a minimum of 1 and a maximum of 20 gives
    // (1-20).
    m_powerRange->setText(QString("(%1-%2)").arg(record.config.tx_power_min).arg(record.config.tx_power_max));
    TranslateWindow(this);

    const wireless_choices choices = WirelessTabChoices(m_device, m_input);
    FillCombo(m_networkMode, choices.network_modes);
    FillCombo(m_country, choices.countries);
    FillCombo(m_secureMode, choices.security_modes);
    // All three dependent lists are filled once here; later handlers refill only those the core
    // names.
    ShowLists({true, true, true});
    // With no view for the record's mode, m_securityView keeps the value it was constructed with,
    // and ApplyEnabling shows that value.
    if (const std::optional<security_view> view = ShowSecurityForMode(record.config.secure_mode, m_input.security))
        m_securityView = *view;
    ShowCipher(m_ciphers, m_input.security.psk_cipher);
    // ApplyEnabling runs after the lists are filled because the extension list's enabled state
    // depends on how many entries it has.
    ApplyEnabling();

    // The signals are connected only after the lists are filled, so filling them does not run the
    // handlers and send choices back to the core.
    connect(m_networkMode, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnNetworkModeChosen);
    connect(m_bandwidth, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnBandwidthChosen);
    connect(m_country, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnCountryChosen);
    connect(m_channel, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnChannelChosen);
    connect(m_extension, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnExtensionChannelChosen);
    connect(m_dfs, &QCheckBox::clicked, this, &CWirelessSetDlg::OnDfsClicked);
    connect(m_secureMode, &QComboBox::currentIndexChanged, this, &CWirelessSetDlg::OnSecureModeChosen);
}

void CWirelessSetDlg::CreateRadioControls()
{
    AddTabLabel(this, TextKey("Wireless_ssid"), "ssidLabel", Label(RowY(0)));
    m_ssid = AddTabField(this, "ssidField", UnitsRect(kFieldX, RowY(0), 120, kRowHeight), kSsidLength);
    m_ssid->setText(QString::fromStdU16String(m_input.ssid));
    m_ssidHide = AddBox(this, TextKey("Wireless_ssid_hide"), "ssidHideBox",
                        UnitsRect(kFieldX + 124, RowY(0), kTabRight - kFieldX - 124, kRowHeight));
    m_ssidHide->setChecked(m_input.ssid_hide);

    AddTabLabel(this, TextKey("NetMode"), "networkModeLabel", Label(RowY(1)));
    m_networkMode = AddTabCombo(this, "networkModeCombo", UnitsRect(kFieldX, RowY(1), 62, kRowHeight));
    AddTabLabel(this, TextKey("BandWidth"), "bandwidthLabel", RightLabel(RowY(1)));
    m_bandwidth = AddTabCombo(this, "bandwidthCombo", UnitsRect(kRightFieldX, RowY(1), kRightFieldWidth, kRowHeight));

    AddTabLabel(this, TextKey("Wireless_country"), "countryLabel", Label(RowY(2)));
    m_country = AddTabCombo(this, "countryCombo", UnitsRect(kFieldX, RowY(2), 120, kRowHeight));

    AddTabLabel(this, TextKey("Wireless_channel"), "channelLabel", Label(RowY(3)));
    m_channel = AddTabCombo(this, "channelCombo", UnitsRect(kFieldX, RowY(3), 62, kRowHeight));
    AddTabLabel(this, TextKey("ExpandChannel"), "extensionChannelLabel", RightLabel(RowY(3)));
    m_extension =
        AddTabCombo(this, "extensionChannelCombo", UnitsRect(kRightFieldX, RowY(3), kRightFieldWidth, kRowHeight));

    AddTabLabel(this, TextKey("Wireless_power"), "powerLabel", Label(RowY(4)));
    // The check reads the number; three digits hold any power a device reports.
    m_power = AddTabField(this, "powerField", UnitsRect(kFieldX, RowY(4), 28, kRowHeight), 3, true);
    m_power->setText(QString::fromStdU16String(m_input.tx_power));
    m_powerRange = new CStaticText(QString(), this);
    m_powerRange->setObjectName("powerRangeText");
    m_powerRange->setProperty(kNoTranslateProperty, true);
    m_powerRange->SetTransparent(true);
    m_powerRange->setGeometry(UnitsRect(kFieldX + 30, RowY(4), 34, kRowHeight));
    m_dfsLabel = AddTabLabel(this, TextKey("DFS"), "dfsLabel", RightLabel(RowY(4)));
    // The DFS box has no text of its own; dfsLabel carries the caption and is shown or hidden
    // together with the box.
    m_dfs = AddBox(this, "", "dfsBox", UnitsRect(kRightFieldX, RowY(4), 14, kRowHeight));
    m_dfs->setChecked(m_input.dfs);

    auto* separator = new CPictureView(this);
    separator->setObjectName("securityLine");
    separator->SetStretch(true);
    separator->SetFallbackColor(ToQColor(CApplicationApp::Instance().Settings().LineColor));
    separator->LoadSkinPicture("gray_line.bmp");
    // The height is one pixel, not dialog units, unlike the rest of the geometry here.
    separator->setGeometry(FromDialogUnits(kLabelX), FromDialogUnits(kSeparatorY), FromDialogUnits(kTabRight - kLabelX),
                           1);
}

void CWirelessSetDlg::CreateSecurityControls()
{
    const wireless_security_input& shown = m_input.security;
    AddTabLabel(this, TextKey("Wireless_secureMode"), "secureModeLabel", Label(kSecurityY));
    m_secureMode = AddTabCombo(this, "secureModeCombo", UnitsRect(kFieldX, kSecurityY, 120, kRowHeight));

    m_cipherLabel = AddTabLabel(this, TextKey("Wireless_AutoType"), "cipherLabel", Label(kPanelY));
    m_ciphers = AddCipherButtons(this, kFieldX, kPanelY);

    m_keyLabel = AddTabLabel(this, TextKey("Wireless_Key"), "keyLabel", Label(kPanelY + kRowPitch));
    m_key = AddTabField(this, "keyField", UnitsRect(kFieldX, kPanelY + kRowPitch, kTabRight - kFieldX, kRowHeight),
                        kKeyLength);
    m_key->setText(QString::fromStdU16String(shown.psk_key));
    m_intervalLabel = AddTabLabel(this, TextKey("Wireless_Key_time"), "intervalLabel", Label(kPanelY + 2 * kRowPitch));
    m_interval = AddTabField(this, "intervalField", UnitsRect(kFieldX, kPanelY + 2 * kRowPitch, 40, kRowHeight),
                             kIntervalLength, true);
    m_interval->setText(QString::fromStdU16String(shown.psk_interval));

    // Both panels get the same rectangle, five rows tall from kPanelY, over the PSK rows;
    // ShowSecurityView decides which of them is visible.
    const QRect panel = UnitsRect(kLabelX, kPanelY, kTabRight - kLabelX, 5 * kRowPitch);
    m_wep = new CWepDlg(shown, this);
    m_wep->setGeometry(panel);
    m_wpa = new CWpaDlg(shown, this);
    m_wpa->setGeometry(panel);
}

QRadioButton* CWirelessSetDlg::CipherButton(int cipher) const
{
    // The button group is keyed by cipher code, so a code with no button gives null.
    return qobject_cast<QRadioButton*>(m_ciphers.group->button(cipher));
}

void CWirelessSetDlg::ShowLists(const wireless_refill& refill)
{
    const wireless_choices choices = WirelessTabChoices(m_device, m_input);
    if (refill.bandwidths)
        FillCombo(m_bandwidth, choices.bandwidths);
    if (refill.channels)
        FillCombo(m_channel, choices.channels);
    if (refill.extension_channels)
    {
        FillCombo(m_extension, choices.extension_channels);
        // The extension list is enabled only when the core marks its choices enabled and the
        // device allows country and channel edits.
        m_extension->setEnabled(choices.extension_channels.enabled && WirelessEnabling(m_device).countryAndChannels);
    }
}

void CWirelessSetDlg::ApplyEnabling()
{
    // The inputs flag gates the SSID, the hide box, network mode, bandwidth and security mode
    // together. Country and channel have their own flag, and the extension list also needs
    // entries.
    const wireless_enabling enabling = WirelessEnabling(m_device);
    for (QWidget* input : std::initializer_list<QWidget*>{m_ssid, m_ssidHide, m_networkMode, m_bandwidth, m_secureMode})
        input->setEnabled(enabling.inputs);
    m_country->setEnabled(enabling.countryAndChannels);
    m_channel->setEnabled(enabling.countryAndChannels);
    m_extension->setEnabled(enabling.countryAndChannels && m_extension->count() > 0);
    m_power->setEnabled(enabling.txPower);
    m_dfsLabel->setVisible(enabling.dfsShown);
    m_dfs->setVisible(enabling.dfsShown);
    m_dfs->setEnabled(enabling.dfsEnabled);
    // Reapplies the stored view so the security controls also pick up the device's inputs flag.
    ShowSecurityView(m_securityView);
}

void CWirelessSetDlg::ShowSecurityView(const security_view& view)
{
    m_securityView = view;
    // open is the same inputs flag, so a device that blocks edits leaves every security input
    // disabled, whatever the view allows.
    const bool open = WirelessEnabling(m_device).inputs;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_cipherLabel, m_ciphers.aes, m_ciphers.tkip, m_ciphers.tkipAndAes, m_keyLabel,
                                         m_key, m_intervalLabel, m_interval})
        control->setVisible(view.pskShown);
    for (QWidget* input : std::initializer_list<QWidget*>{m_ciphers.aes, m_ciphers.tkip, m_key, m_interval})
        input->setEnabled(view.pskEnabled && open);
    m_ciphers.tkipAndAes->setEnabled(view.bothCiphersEnabled && open);
    // The WEP and WPA panels are enabled from open alone, with no view flag.
    m_wep->setVisible(view.wepShown);
    m_wep->EnableAll(open);
    m_wpa->setVisible(view.radiusShown);
    m_wpa->EnableAll(open);
}

void CWirelessSetDlg::ReadSecurity(wireless_security_input& security) const
{
    // Reads the PSK controls and both panels whether or not they are visible, so hidden values are
    // kept as well.
    security.psk_cipher = CheckedCipher(m_ciphers);
    security.psk_key = m_key->text().toStdU16String();
    security.psk_interval = m_interval->text().toStdU16String();
    m_wep->Read(security);
    m_wpa->Read(security);
}

wireless_tab_input CWirelessSetDlg::Input() const
{
    // Starting from m_input means fields not read here, such as the list choices and DFS, come
    // from the working copy rather than the controls.
    wireless_tab_input input = m_input;
    input.ssid = m_ssid->text().toStdU16String();
    input.ssid_hide = m_ssidHide->isChecked();
    input.tx_power = m_power->text().toStdU16String();
    ReadSecurity(input.security);
    return input;
}

void CWirelessSetDlg::FocusField(ValidationFocus focus)
{
    // Only four focus values map to a field here; any other leaves the focus where it is.
    CEditField* field = focus == ValidationFocus::Ssid             ? m_ssid
                        : focus == ValidationFocus::Power          ? m_power
                        : focus == ValidationFocus::KeyInterval    ? m_interval
                        : focus == ValidationFocus::RadiusInterval ? m_wpa->IntervalField()
                                                                   : nullptr;
    if (field == nullptr)
        return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void CWirelessSetDlg::OnNetworkModeChosen()
{
    // A list with no selection gives no code, and then nothing happens.
    if (const std::optional<int> mode = ComboCode(m_networkMode))
        ShowLists(ChooseNetworkMode(m_device, m_input, *mode));
}

void CWirelessSetDlg::OnBandwidthChosen()
{
    if (const std::optional<int> bandwidth = ComboCode(m_bandwidth))
        ShowLists(ChooseBandwidth(m_device, m_input, *bandwidth));
}

void CWirelessSetDlg::OnCountryChosen()
{
    if (const std::optional<int> country = ComboCode(m_country))
        ShowLists(ChooseCountry(m_device, m_input, *country));
}

void CWirelessSetDlg::OnChannelChosen()
{
    if (const std::optional<int> channel = ComboCode(m_channel))
        ShowLists(ChooseChannel(m_device, m_input, *channel));
}

void CWirelessSetDlg::OnExtensionChannelChosen()
{
    // The extension choice changes no other list, so it is stored directly, and it is cleared when
    // the list has no selection.
    m_input.expand_channel = ComboCode(m_extension);
}

void CWirelessSetDlg::OnDfsClicked()
{
    // DFS is a box, not a list, so its state is read from the box itself.
    ShowLists(ChooseDfs(m_device, m_input, m_dfs->isChecked()));
}

void CWirelessSetDlg::OnSecureModeChosen()
{
    const std::optional<int> mode = ComboCode(m_secureMode);
    if (!mode)
        return;
    // What was typed stays with the controls; only the cipher may move (WPA-PSK has no TKIP-and-AES).
    ReadSecurity(m_input.security);
    m_input.security.mode = mode;
    const std::optional<security_view> view = ShowSecurityForMode(*mode, m_input.security);
    // ShowCipher runs whether or not a view came back, so the cipher buttons follow psk_cipher as
    // it stands after the call.
    ShowCipher(m_ciphers, m_input.security.psk_cipher);
    // Without a view, the previous one stays on screen.
    if (view)
        ShowSecurityView(*view);
}
