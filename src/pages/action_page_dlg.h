// The device list of the pages that act on many ticked devices at once (reboot, restore, upgrade):
// a tick column whose header ticks or clears every row of the page, the Status column drawn in
// TextOnlineColor while the device is not offline, the action button at the top left, and the
// page's Search button, which exists but stays hidden. A page declares its columns and its button;
// a press of the button collects the selection from the ticked rows and hands it to the page.
#pragma once

#include <vector>

#include "pages/list_page_dlg.h"
#include "requests/selection_entry.h"

class CPictureButton;

// What a column of an action page shows.
enum class ActionColumn
{
    Tick,
    Serial,
    Location,
    Type,
    Ip,
    Mac,
    OperationMode,
    Ssid,
    Channel,
    SecureMode,
    Version,
    Status,
};

struct ActionColumnSpec
{
    ActionColumn content;
    int width;          // pixels of the layout
    int sortCode = -1;  // the store's sort code; -1: none
    bool sorts = false; // a header click sorts by it
};

struct ActionPageSpec
{
    std::vector<ActionColumnSpec> columns;
    const char* buttonKey = ""; // language key of the action button
};

class CActionPageDlg : public CListPageDlg
{
    Q_OBJECT

public:
    // The list is sorted by the IP column at first.
    CActionPageDlg(int pageId, const ActionPageSpec& spec, QWidget* parent);

    // The grid column that shows content; -1 when the page has none.
    int ColumnOf(ActionColumn content) const;
    // The devices the last press of the action button collected, in row order.
    const std::vector<selection_entry>& Selection() const { return m_selection; }

    CPictureButton* ActionButton() const { return m_actionButton; }
    CPictureButton* SearchButton() const { return m_searchButton; }

    // For each device of the selection, its stored status into the Status cell of the first row
    // with its MAC, in TextOnlineColor. A device no longer listed is left alone.
    void ShowSelectionStatus();

protected:
    GridRow MakeRow(const ap_info_stu& record, int serial) const override;
    // The button was pressed with at least one device ticked; Selection() holds them.
    virtual void StartAction() = 0;

private:
    void OnActionButton();

    std::vector<ActionColumn> m_contents; // by grid column
    CPictureButton* m_actionButton = nullptr;
    CPictureButton* m_searchButton = nullptr;
    std::vector<selection_entry> m_selection;
};
