// The status page, the page the tool opens on: every stored device with its state, and the devices
// that answered a search but have not reported their configuration yet. It runs the device search,
// renames a device in place, opens a device's web page, and collects the ticked devices for the
// batch operations.
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include <QPixmap>
#include <QPointer>

#include "pages/list_page_dlg.h"
#include "pages/sender_slot.h"
#include "requests/batch_ip.h"
#include "requests/selection_entry.h"
#include "requests/switch_request.h"

class CPageTimer;
class CPictureButton;
class CPictureView;
class CTDialog;
class IDeviceLink;

// Grid columns of the status page.
enum StatusColumn
{
    kStatusColumnTick = 0,
    kStatusColumnSerial,
    kStatusColumnLocation,
    kStatusColumnType,
    kStatusColumnIp,
    kStatusColumnMac,
    kStatusColumnWorkMode,
    kStatusColumnSsid,
    kStatusColumnChannel,
    kStatusColumnVersion,
    kStatusColumnBridge,
    kStatusColumnTdma,
    kStatusColumnTime,
    kStatusColumnOperate,
};

// The device a rename goes to, and the names before and after.
struct RenameTarget
{
    std::string ip;
    std::string mac;
    int apType = 0;
    QString oldName;
    QString newName;
};

class CStatusDlg : public CListPageDlg
{
    Q_OBJECT

public:
    // Ticks of the search timer, one a second; a discover broadcast goes out every third.
    static constexpr int kSearchTicks = 30;
    static constexpr int kBroadcastEveryTicks = 3;

    // link outlives the page.
    CStatusDlg(IDeviceLink& link, QWidget* parent);
    ~CStatusDlg() override;

    static constexpr int kRefreshDelay = 2000;

    bool IsSearching() const { return !m_idle; }
    // The selection the last press of Set IP, Set Bridge or "Slotra" collected.
    const std::vector<selection_entry>& Selection() const { return m_selection; }
    // The dialog of Set IP, Set Bridge or "Slotra" while it is open, else null.
    CTDialog* BatchDialog() const;
    // Test hook: waits until every sender of the page has sent.
    void WaitForSenders();

    // The senders of the batch operations, each on its own copies of the selection and the values.
    void SetIpThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection,
                         const batch_ip_input& input);
    void SetBridgeThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection, bool on);
    void SetSlotraenThreadFunc(std::stop_token stop, const std::vector<selection_entry>& selection, bool on);

protected:
    GridRow MakeRow(const ap_info_stu& record, int serial) const override;
    std::vector<ap_info_stu> TrailingRecords(int missing, const QString& search) override;
    void OnCellClicked(int row, int column) override;

private:
    enum class BatchKind
    {
        SetIp,
        SetBridge,
        Tdma,
    };

    void OnSearchButton();
    void StartSearch();
    void EndSearch();
    void OnSearchTick();
    void SetSearchControlsEnabled(bool enabled);
    void OnCellEdited(int row, int column, const QString& oldText, const QString& newText);
    void StartRenameSender(const RenameTarget& target);
    void OnBatchButton(BatchKind kind);
    void OpenBatchDialog(BatchKind kind, const ap_info_stu& first);
    // After the switch senders: the refresh 2 s after their last request, asked for from their thread.
    void RefreshAfterSwitch(std::stop_token stop);

    IDeviceLink& m_link;
    CPictureButton* m_searchButton = nullptr;
    CPictureButton* m_setIpButton = nullptr;
    CPictureButton* m_setBridgeButton = nullptr;
    CPictureButton* m_tdmaButton = nullptr;
    CPictureView* m_searchAnimation = nullptr;
    CPageTimer* m_searchTimer = nullptr;
    CPageTimer* m_refreshTimer = nullptr;
    QPixmap m_webPicture;

    bool m_idle = true;
    int m_searchTicks = 0;
    RenameTarget m_renameTarget;
    std::vector<selection_entry> m_selection;
    // What the batch operations last used: the first device's IP block, the six addresses, the switch block.
    std::array<uint8_t, 22> m_ipBlock{};
    batch_ip_input m_batchInput;
    std::array<uint8_t, 14> m_switchBlock{};
    QPointer<CTDialog> m_batchDialog;
    // Last members: their senders are stopped and joined before anything they could reach goes.
    CSenderSlot m_renameSender;
    CSenderSlot m_ipSender;
    CSenderSlot m_bridgeSender;
    CSenderSlot m_tdmaSender;
};
