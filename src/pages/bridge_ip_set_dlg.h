// The third page of the bridge wizard: the address the device keeps as a station, its mask, gateway
// and DNS servers, shown from the device's record. The checks are the IP tab's and the address-in-use
// check (bridge_settings); the page only hands over what its fields hold.
#pragma once

#include "pages/ip_address_rows.h"
#include "protocol/bridge_info.h"
#include "protocol/config_info.h"
#include "requests/ip_settings.h"
#include "ui/t_dialog.h"

class CIpAddressField;

class CBridgeIPSetDlg : public CTDialog
{
    Q_OBJECT

public:
    enum AddressField
    {
        kFieldIp = 0,
        kFieldMask,
        kFieldGateway,
        kFieldDns1,
        kFieldDns2,
    };

    explicit CBridgeIPSetDlg(QWidget* parent);

    // The five fields from the device's IP block, "%d.%d.%d.%d" each.
    void Open(const ap_info_stu& record);
    ip_tab_input Input() const;
    // The checks, then bytes 304 to 325 of blocks.
    ValidationResult Collect(const ap_info_stu& record, const DeviceIpList& deviceIps, config_bridge& blocks) const;

    CIpAddressField* Address(AddressField field) const { return m_addresses.at(field); }

private:
    ip_address_fields m_addresses{};
};
