#include "pages/bridge_ip_set_dlg.h"

#include <iterator>

#include "requests/bridge_settings.h"
#include "support/language.h"
#include "ui/ip_address_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 40;
constexpr int kLabelWidth = 86;
constexpr int kFieldX = 130;
constexpr int kFieldWidth = 124;
constexpr int kRowHeight = 14;
constexpr int kFirstRowY = 24;
constexpr int kRowPitch = 28;

} // namespace

CBridgeIPSetDlg::CBridgeIPSetDlg(QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("ipPage");
    struct Row
    {
        const char* label;
        const char* name;
    };
    const Row rows[] = {{TextKey("IP_Address"), "ipField"},
                        {TextKey("Sub_Network"), "maskField"},
                        {TextKey("Gate_Way"), "gatewayField"},
                        {TextKey("Major_Dns"), "dns1Field"},
                        {TextKey("Dns"), "dns2Field"}};
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
    {
        const int y = kFirstRowY + i * kRowPitch;
        auto* label = new CStaticText(rows[i].label, this);
        label->setObjectName(QString(rows[i].name).replace("Field", "Label"));
        label->SetTransparent(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(UnitsRect(kLabelX, y, kLabelWidth - 8, kRowHeight));
        auto* address = new CIpAddressField(this);
        address->setObjectName(rows[i].name);
        address->setGeometry(UnitsRect(kFieldX, y, kFieldWidth, kRowHeight));
        m_addresses[static_cast<size_t>(i)] = address;
    }
    TranslateWindow(this);
}

void CBridgeIPSetDlg::Open(const ap_info_stu& record)
{
    const ip_tab_input shown = IpTabInputFromRecord(record);
    const std::string* texts[] = {&shown.ip, &shown.mask, &shown.gateway, &shown.dns1, &shown.dns2};
    for (size_t i = 0; i < m_addresses.size(); ++i)
        m_addresses[i]->SetText(LocalToQString(*texts[i]));
}

ip_tab_input CBridgeIPSetDlg::Input() const
{
    ip_tab_input input;
    std::string* texts[] = {&input.ip, &input.mask, &input.gateway, &input.dns1, &input.dns2};
    for (size_t i = 0; i < m_addresses.size(); ++i)
        *texts[i] = QStringToLocal(m_addresses[i]->Text());
    return input;
}

ValidationResult CBridgeIPSetDlg::Collect(const ap_info_stu& record, const DeviceIpList& deviceIps,
                                          config_bridge& blocks) const
{
    return CollectBridgeIp(record, Input(), deviceIps, blocks);
}
