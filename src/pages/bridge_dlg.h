// The bridge page: every stored device with its wireless basics and status, and an Operate picture
// per row that opens the bridge wizard for the device, unless its mode switch forbids a change of
// operating mode. The page runs the wizard's survey requests and its bridge request on senders of
// its own, keeps the container's auto-refresh off while the wizard is open, and reads the list
// again 2 seconds after it closes.
#pragma once

#include <stop_token>
#include <string>

#include <QPixmap>
#include <QPointer>

#include "pages/device_columns.h"
#include "pages/list_page_dlg.h"
#include "pages/sender_slot.h"
#include "protocol/bridge_info.h"

class CBridgeConfigDlg;
class CPageTimer;
class IDeviceLink;
class IRequestLink;

// Grid columns of the bridge page: the shared ones, then its own.
enum BridgeColumn
{
    kBridgeColumnSerial = kDeviceColumnSerial,
    kBridgeColumnLocation = kDeviceColumnLocation,
    kBridgeColumnType = kDeviceColumnType,
    kBridgeColumnIp = kDeviceColumnIp,
    kBridgeColumnMac = kDeviceColumnMac,
    kBridgeColumnWorkMode = kDeviceColumnWorkMode,
    kBridgeColumnSsid = kDeviceColumnSsid,
    kBridgeColumnChannel = kDeviceColumnChannel,
    kBridgeColumnSecurity = kDeviceColumnSecurity,
    kBridgeColumnStatus = kDeviceColumnsShared,
    kBridgeColumnOperate,
};

class CBridgeDlg : public CListPageDlg
{
    Q_OBJECT

public:
    static constexpr int kRefreshAfterWizard = 2000;

    // link outlives the page.
    CBridgeDlg(IDeviceLink& link, QWidget* parent);
    ~CBridgeDlg() override;

    // The wizard while it is open, else null.
    CBridgeConfigDlg* Wizard() const;
    // The device of the last Operate click, as its row showed it.
    const std::string& DeviceIp() const { return m_ip; }
    const std::string& DeviceMac() const { return m_mac; }
    int DeviceType() const { return m_apType; }

    // The survey request to the selected device, on the page's survey thread; an earlier one that
    // has not sent yet sends nothing.
    void StartSurvey();
    // The bridge request to the selected device, on the wizard's bridge thread, which outlives it.
    void StartBridge(const config_bridge& blocks);

    // The survey thread's body: one survey request.
    static void SearchApThreadFunc(IRequestLink& link, const std::string& ip, const std::string& mac,
                                   std::stop_token stop);

    // Test hook: waits until both senders have sent.
    void WaitForSenders();

protected:
    GridRow MakeRow(const ap_info_stu& record, int serial) const override;
    void OnCellClicked(int row, int column) override;
    void LogUpdateListData(bool start, int page, bool ascending, int sortColumn, const QString& search) const override;
    void LogUpdateShowList(bool start) const override;

private:
    void OnOperate(int row);
    void OnWizardClosed();

    IDeviceLink& m_link;
    CPageTimer* m_refreshTimer = nullptr;
    QPixmap m_operatePicture;
    std::string m_ip;
    std::string m_mac;
    int m_apType = 0;
    QPointer<CBridgeConfigDlg> m_wizard;
    // Last members: their threads are stopped and joined before anything they could reach goes.
    CSenderSlot m_surveySender;
    CSenderSlot m_bridgeSender;
};
