// The device configuration dialog of the management page: a title strip, four tabs (wireless, IP,
// VLAN, scheduled reboot) over copies of the device's record, Save and Cancel. Save runs every
// tab's checks through the core; when they pass it has the page start its sender, shows the wait
// window the change calls for, and closes.
#pragma once

#include <functional>

#include <QPointer>

#include "protocol/config_info.h"
#include "requests/config_save.h"
#include "ui/t_dialog.h"

class CIPSetDlg;
class CPictureButton;
class CStaticText;
class CTabPages;
class CTimeRebootDlg;
class CVlanDlg;
class CWaitDlg;
class CWirelessSetDlg;
class IDeviceLink;

class CManagementConfigDlg : public CTDialog
{
    Q_OBJECT

public:
    // The tabs in their order.
    enum Tab
    {
        kTabWireless = 0,
        kTabIp,
        kTabVlan,
        kTabReboot,
    };

    // Starts the page's sender with a save's send area.
    using SenderStart = std::function<void(const config_send_area& area)>;

    // record is the device's stored row (all zero when it was not found), apType the model code of
    // its list row. link (for the wait window's searches) outlives the dialog.
    CManagementConfigDlg(IDeviceLink& link, const ap_info_stu& record, int apType, DeviceIpList deviceIps,
                         SenderStart startSender, QWidget* parent);

    CTabPages* Tabs() const { return m_tabs; }
    CWirelessSetDlg* WirelessTab() const { return m_wireless; }
    CIPSetDlg* IpTab() const { return m_ip; }
    CVlanDlg* VlanTab() const { return m_vlan; }
    CTimeRebootDlg* TimeRebootTab() const { return m_reboot; }
    // The wait window while it shows after a save, else null.
    CWaitDlg* WaitWindow() const;
    // What the last save that passed its checks handed to the sender.
    const config_send_area& SendArea() const { return m_area; }

private:
    void OnSave();
    void ShowFailure(const config_save_failure& failure);

    IDeviceLink& m_link;
    ap_info_stu m_record;
    DeviceIpList m_deviceIps;
    SenderStart m_startSender;
    config_send_area m_area;

    CStaticText* m_title = nullptr;
    CPictureButton* m_closeButton = nullptr;
    CTabPages* m_tabs = nullptr;
    CWirelessSetDlg* m_wireless = nullptr;
    CIPSetDlg* m_ip = nullptr;
    CVlanDlg* m_vlan = nullptr;
    CTimeRebootDlg* m_reboot = nullptr;
    CPictureButton* m_saveButton = nullptr;
    CPictureButton* m_cancelButton = nullptr;
    QPointer<CWaitDlg> m_wait;
};
