/*
 * Shows the wizard's IP step with five address fields filled from the device's record. Checking
 * them and writing the IP part of the bridge blocks is left to CollectBridgeIp.
 */
#include "pages/bridge_ip_set_dlg.h"

#include "requests/bridge_settings.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 40;
constexpr int kFieldX = 130;
constexpr int kFirstRowY = 24;

} // namespace

CBridgeIPSetDlg::CBridgeIPSetDlg(QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("ipPage");
    m_addresses = AddIpAddressRows(this, kLabelX, kFieldX, kFirstRowY);
    TranslateWindow(this);
}

void CBridgeIPSetDlg::Open(const ap_info_stu& record)
{
    ShowIpAddresses(m_addresses, IpTabInputFromRecord(record));
}

ip_tab_input CBridgeIPSetDlg::Input() const
{
    ip_tab_input input;
    ReadIpAddresses(m_addresses, input);
    return input;
}

ValidationResult CBridgeIPSetDlg::Collect(const ap_info_stu& record, const DeviceIpList& deviceIps,
                                          config_bridge& blocks) const
{
    // Reads the fields as they stand now, so edits made after Open are the ones checked.
    return CollectBridgeIp(record, Input(), deviceIps, blocks);
}
