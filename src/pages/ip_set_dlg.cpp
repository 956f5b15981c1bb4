#include "pages/ip_set_dlg.h"

#include <iterator>

#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/ip_address_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 16;
constexpr int kLabelWidth = 86;
constexpr int kFieldX = 104;
constexpr int kFieldWidth = 124;
constexpr int kRowHeight = 14;
constexpr int kFirstRowY = 34;
constexpr int kRowPitch = 28;

} // namespace

CIPSetDlg::CIPSetDlg(const ap_info_stu& record, QWidget* parent) : CConfigTabDlg(parent)
{
    setObjectName("ipTab");
    const ip_tab_input shown = IpTabInputFromRecord(record);

    struct Row
    {
        const char* label;
        const char* name;
    };
    const Row rows[] = {{TextKey("IP_Address"), "ipField"},    {TextKey("Sub_Network"), "maskField"},
                        {TextKey("Gate_Way"), "gatewayField"}, {TextKey("Major_Dns"), "dns1Field"},
                        {TextKey("Dns"), "dns2Field"},         {TextKey("Wireless_location"), "nameField"}};
    const std::string* texts[] = {&shown.ip, &shown.mask, &shown.gateway, &shown.dns1, &shown.dns2};
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
    {
        const int y = kFirstRowY + i * kRowPitch;
        auto* label = new CStaticText(rows[i].label, this);
        label->setObjectName(QString(rows[i].name).replace("Field", "Label"));
        label->SetTransparent(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(UnitsRect(kLabelX, y, kLabelWidth - 8, kRowHeight));
        QWidget* field = nullptr;
        if (i < static_cast<int>(m_addresses.size()))
        {
            auto* address = new CIpAddressField(this);
            address->SetText(LocalToQString(*texts[i]));
            m_addresses[static_cast<size_t>(i)] = address;
            field = address;
        }
        else
        {
            m_name = new CEditField(this);
            m_name->setMaxLength(kNameLength);
            m_name->setText(QString::fromStdU16String(shown.name));
            field = m_name;
        }
        field->setObjectName(rows[i].name);
        field->setGeometry(UnitsRect(kFieldX, y, kFieldWidth, kRowHeight));
    }
    TranslateWindow(this);
}

ip_tab_input CIPSetDlg::Input() const
{
    ip_tab_input input;
    std::string* texts[] = {&input.ip, &input.mask, &input.gateway, &input.dns1, &input.dns2};
    for (size_t i = 0; i < m_addresses.size(); ++i)
        *texts[i] = QStringToLocal(m_addresses[i]->Text());
    input.name = m_name->text().toStdU16String();
    return input;
}

void CIPSetDlg::FocusField(ValidationFocus focus)
{
    if (focus == ValidationFocus::Name)
    {
        m_name->setFocus(Qt::OtherFocusReason);
        m_name->selectAll();
    }
}
