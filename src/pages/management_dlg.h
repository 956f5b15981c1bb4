// The management page: every stored device with its addressing and wireless basics, and an edit
// icon per row that opens the device's configuration dialog. The page sends what the dialog saved
// on a sender of its own, keeps the container's auto-refresh off while the dialog is open, and
// reads the list again 2 seconds after it closes.
#pragma once

#include <string>

#include <QPixmap>
#include <QPointer>

#include "pages/device_columns.h"
#include "pages/list_page_dlg.h"
#include "pages/sender_slot.h"
#include "requests/config_send_area.h"

class CManagementConfigDlg;
class CPageTimer;
class IDeviceLink;

// Grid columns of the management page: the shared ones, then its own.
enum ManagementColumn
{
    kManagementColumnSerial = kDeviceColumnSerial,
    kManagementColumnLocation = kDeviceColumnLocation,
    kManagementColumnType = kDeviceColumnType,
    kManagementColumnIp = kDeviceColumnIp,
    kManagementColumnMac = kDeviceColumnMac,
    kManagementColumnWorkMode = kDeviceColumnWorkMode,
    kManagementColumnSsid = kDeviceColumnSsid,
    kManagementColumnChannel = kDeviceColumnChannel,
    kManagementColumnSecurity = kDeviceColumnSecurity,
    kManagementColumnPower = kDeviceColumnsShared,
    kManagementColumnOperate,
};

class CManagementDlg : public CListPageDlg
{
    Q_OBJECT

public:
    static constexpr int kRefreshAfterDialog = 2000;

    // link outlives the page.
    CManagementDlg(IDeviceLink& link, QWidget* parent);
    ~CManagementDlg() override;

    // The configuration dialog while it is open, else null.
    CManagementConfigDlg* ConfigDialog() const;
    // The device the dialog was opened for, as its row showed it.
    const std::string& DeviceIp() const { return m_ip; }
    const std::string& DeviceMac() const { return m_mac; }
    int DeviceType() const { return m_apType; }
    // Test hook: waits until the sender has sent.
    void WaitForSenders() { m_sender.WaitIdle(); }

protected:
    GridRow MakeRow(const ap_info_stu& record, int serial) const override;
    void OnCellClicked(int row, int column) override;

private:
    void OpenConfigDialog(int row);
    void OnConfigDialogClosed();
    void StartSender(const config_send_area& area);

    IDeviceLink& m_link;
    CPageTimer* m_refreshTimer = nullptr;
    QPixmap m_editPicture;
    std::string m_ip;
    std::string m_mac;
    int m_apType = 0;
    QPointer<CManagementConfigDlg> m_dialog;
    // Last member: its sender is stopped and joined before anything it could reach goes.
    CSenderSlot m_sender;
};
