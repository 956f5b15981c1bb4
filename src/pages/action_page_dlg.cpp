/*
 * A list page whose columns come from an ActionPageSpec. The constructor turns the spec into the
 * list page's column headers, sort codes and initial sort column, and records each column's
 * content so that row filling and cell lookups know which grid column holds what. MakeRow fills a
 * grid row from a device record and colours the status cell of devices that are not offline. The
 * action button copies the IP, MAC and model code of every ticked row into m_selection, then calls
 * StartAction, or warns when no row is ticked. ShowSelectionStatus then rewrites the status cells
 * of the selected devices from the store.
 */
#include "pages/action_page_dlg.h"

#include "app/application_app.h"
#include "store/display_values.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

const char* HeaderKey(ActionColumn content)
{
    switch (content)
    {
    case ActionColumn::Tick:
        // The tick column has no header text.
        return "";
    case ActionColumn::Serial:
        return TextKey("Serial");
    case ActionColumn::Location:
        return TextKey("Location");
    case ActionColumn::Type:
        return TextKey("Type");
    case ActionColumn::Ip:
        return TextKey("IP");
    case ActionColumn::Mac:
        return TextKey("MAC");
    case ActionColumn::OperationMode:
        return TextKey("OperationMode");
    case ActionColumn::Ssid:
        return TextKey("SSID");
    case ActionColumn::Channel:
        return TextKey("Channel");
    case ActionColumn::SecureMode:
        return TextKey("SecureMode");
    case ActionColumn::Version:
        return TextKey("Version");
    case ActionColumn::Status:
        return TextKey("Status");
    }
    // Reached only by a value outside the enumeration.
    return "";
}

ListPageSpec ListSpecOf(const ActionPageSpec& spec)
{
    ListPageSpec list;
    list.otherSortCode = 1;
    for (size_t i = 0; i < spec.columns.size(); ++i)
    {
        const ActionColumnSpec& column = spec.columns[i];
        const int index = static_cast<int>(i);
        list.columns.push_back({HeaderKey(column.content), column.width,
                                column.content == ActionColumn::Tick ? GridCellKind::Tick : GridCellKind::Text});
        // A negative sortCode leaves the column without a sort code. A column with a code but
        // sorts false is listed so that its header does not sort it.
        if (column.sortCode >= 0)
        {
            list.sortCodes[index] = column.sortCode;
            if (!column.sorts)
                list.notSortedFromHeader.insert(index);
        }
        // If more than one IP column exists, the last one becomes the initial sort column.
        if (column.content == ActionColumn::Ip)
            list.initialSortColumn = index;
    }
    return list;
}

QColor OnlineColour()
{
    return ToQColor(CApplicationApp::Instance().Settings().TextOnlineColor);
}

} // namespace

CActionPageDlg::CActionPageDlg(int pageId, const ActionPageSpec& spec, QWidget* parent)
    : CListPageDlg(pageId, ListSpecOf(spec), parent)
{
    for (const ActionColumnSpec& column : spec.columns)
        m_contents.push_back(column.content);

    m_actionButton = new CPictureButton(this);
    m_actionButton->setObjectName("actionButton");
    m_actionButton->setText(spec.buttonKey);
    m_actionButton->setGeometry(UnitsRect(7, 4, 40, 18));

    // The list pages' Search button: these pages read the store only, the status page searches.
    m_searchButton = new CPictureButton(this);
    m_searchButton->setObjectName("searchButton");
    m_searchButton->setText(TextKey("Search"));
    m_searchButton->setGeometry(UnitsRect(49, 4, 40, 18));
    // Created so that it exists on the page, but hidden: these pages only read the store.
    m_searchButton->hide();

    connect(m_actionButton, &QAbstractButton::clicked, this, &CActionPageDlg::OnActionButton);
}

int CActionPageDlg::ColumnOf(ActionColumn content) const
{
    for (size_t i = 0; i < m_contents.size(); ++i)
        if (m_contents[i] == content)
            return static_cast<int>(i);
    // -1 when the page has no such column.
    return -1;
}

GridRow CActionPageDlg::MakeRow(const ap_info_stu& record, int serial) const
{
    const device_display_texts texts = DeviceDisplayTexts(record);
    GridRow row;
    // One text per column; tick cells stay empty.
    row.texts.resize(static_cast<int>(m_contents.size()));
    for (size_t i = 0; i < m_contents.size(); ++i)
    {
        QString& text = row.texts[static_cast<int>(i)];
        switch (m_contents[i])
        {
        case ActionColumn::Tick:
            break;
        case ActionColumn::Serial:
            text = QString::number(serial);
            break;
        case ActionColumn::Location:
            text = LocalToQString(texts.name);
            break;
        case ActionColumn::Type:
            text = LocalToQString(texts.model);
            break;
        case ActionColumn::Ip:
            text = LocalToQString(texts.ip);
            break;
        case ActionColumn::Mac:
            text = LocalToQString(texts.mac);
            break;
        case ActionColumn::OperationMode:
            text = LocalToQString(texts.work_mode);
            break;
        case ActionColumn::Ssid:
            text = LocalToQString(texts.ssid);
            break;
        case ActionColumn::Channel:
            text = LocalToQString(texts.channel);
            break;
        case ActionColumn::SecureMode:
            text = LocalToQString(texts.security);
            break;
        case ActionColumn::Version:
            text = LocalToQString(texts.version);
            break;
        case ActionColumn::Status:
            text = LocalToQString(texts.status);
            if (int32_t{record.ap_status} != kStatusOffline)
            {
                // Colours are sized only when a status cell is coloured, so rows of offline
                // devices keep the default colours.
                row.cellColors.resize(m_contents.size());
                row.cellColors[i] = OnlineColour();
            }
            break;
        }
    }
    return row;
}

void CActionPageDlg::OnActionButton()
{
    m_selection.clear();
    const CGridModel* model = Grid()->Model();
    const int ipColumn = ColumnOf(ActionColumn::Ip);
    const int macColumn = ColumnOf(ActionColumn::Mac);
    const int typeColumn = ColumnOf(ActionColumn::Type);
    for (int row : model->TickedRows())
        m_selection.push_back({QStringToLocal(model->CellText(row, ipColumn)),
                               QStringToLocal(model->CellText(row, macColumn)),
                               ModelCode(QStringToLocal(model->CellText(row, typeColumn)))});
    if (m_selection.empty())
    {
        CMessageBox::Warning(this, LookupQText("Please select the devices!"));
        return;
    }
    StartAction();
}

void CActionPageDlg::ShowSelectionStatus()
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    CGridModel* model = Grid()->Model();
    const int macColumn = ColumnOf(ActionColumn::Mac);
    const int statusColumn = ColumnOf(ActionColumn::Status);
    // Without a store or a status column there is nothing to show.
    if (store == nullptr || statusColumn < 0)
        return;
    for (const selection_entry& entry : m_selection)
    {
        const QString mac = LocalToQString(entry.mac);
        // Each selected MAC is matched against the rows in order; only the first matching row is
        // updated, and it takes the online colour whatever its new status is.
        for (int row = 0; row < model->RowCount(); ++row)
        {
            if (model->CellText(row, macColumn) != mac)
                continue;
            model->SetCellText(row, statusColumn, LocalToQString(StatusText(store->GetDeviceStatus(entry.mac))));
            model->SetCellTextColor(row, statusColumn, OnlineColour());
            break;
        }
    }
}
