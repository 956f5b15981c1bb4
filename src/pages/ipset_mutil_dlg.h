// The batch IP dialog of the status page: an address range with mask, gateway and DNS servers for
// every selected device (one device: a single address). Save runs the core's checks, says before
// anything is sent when the range is too short or holds addresses of other devices, has the page
// start its sender, and then waits 15 seconds with the release and three searches that find the
// devices at their new addresses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "requests/batch_ip.h"
#include "ui/t_dialog.h"

class CIpAddressField;
class CPageTimer;
class CPictureButton;
class CStaticText;
class IDeviceLink;
class QProgressBar;

class CIpsetMutilDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kTickPeriod = 500;
    // The counter starts at 1 and closes the dialog when it reaches this (14.5 s after Save).
    static constexpr int kLastCount = 30;
    // Searches (the first after the release) go out when the counter reaches kLastCount minus 6 times
    // the searches left: 18, 24 and 30.
    static constexpr int kSearches = 3;
    static constexpr int kTicksBetweenSearches = 6;
    // With one device the begin row takes the place of the hidden end row.
    static constexpr int kOneDeviceShift = 33;

    enum AddressField
    {
        kFieldBegin = 0,
        kFieldEnd,
        kFieldMask,
        kFieldGateway,
        kFieldDns1,
        kFieldDns2,
    };

    // Starts the page's IP sender with what Save accepted.
    using SenderStart = std::function<void(const batch_ip_input& input)>;

    // ipBlock: the first selected device's IP block, which the fields open with. link (for the
    // release and the searches) outlives the dialog.
    CIpsetMutilDlg(IDeviceLink& link, const std::array<uint8_t, 22>& ipBlock, std::vector<selection_entry> selection,
                   SenderStart startSender, QWidget* parent);

    // The six fields as typed.
    batch_ip_input Input() const;
    CIpAddressField* Address(AddressField field) const { return m_addresses.at(field); }
    CStaticText* Label(AddressField field) const { return m_labels.at(field); }
    QProgressBar* Progress() const { return m_progress; }
    CPageTimer* TickTimer() const { return m_timer; }
    // Save was accepted and the sender started.
    bool Saved() const { return m_saved; }
    int Counter() const { return m_counter; }
    int SearchesLeft() const { return m_searchesLeft; }

private:
    void OnSave();
    // False when the installer keeps the dialog open: the range is too short and only the first
    // devices would get an address.
    bool AcceptShortRange(const batch_ip_input& input);
    // False when the installer keeps the dialog open: an address of the range is held by a stored
    // device outside the selection.
    bool AcceptCollisions(const batch_ip_input& input);
    void OnTick();

    IDeviceLink& m_link;
    std::vector<selection_entry> m_selection;
    SenderStart m_startSender;
    bool m_saved = false;
    int m_counter = 1;
    int m_searchesLeft = kSearches;

    std::array<CStaticText*, 6> m_labels{};
    std::array<CIpAddressField*, 6> m_addresses{};
    CPictureButton* m_closeButton = nullptr;
    CPictureButton* m_saveButton = nullptr;
    CPictureButton* m_cancelButton = nullptr;
    QProgressBar* m_progress = nullptr;
    CPageTimer* m_timer = nullptr;
};
