// The IP tab of the configuration dialog: the device's address, mask, gateway, two DNS servers and
// its name, shown from the dialog's copy of its record. The checks and the requests are the core's
// (CollectIpTab); the tab only hands over what the fields hold.
#pragma once

#include "pages/config_tab_dlg.h"
#include "pages/ip_address_rows.h"
#include "protocol/config_info.h"
#include "requests/ip_settings.h"

class CEditField;
class CIpAddressField;

class CIPSetDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    // The name field takes at most this many characters.
    static constexpr int kNameLength = 32;

    enum AddressField
    {
        kFieldIp = 0,
        kFieldMask,
        kFieldGateway,
        kFieldDns1,
        kFieldDns2,
    };

    CIPSetDlg(const ap_info_stu& record, QWidget* parent);

    ip_tab_input Input() const;
    void FocusField(ValidationFocus focus) override;

    CIpAddressField* Address(AddressField field) const { return m_addresses.at(field); }
    CEditField* NameField() const { return m_name; }

private:
    ip_address_fields m_addresses{};
    CEditField* m_name = nullptr;
};
