/*
 * Holds the list mechanics that the device pages share and routes every change of view through
 * UpdateListData. The constructor lays out the search box, grid, page-size list, refresh button,
 * count label and pager. It connects each one to a handler that queries again: from page 1 after a
 * search, a page-size change or a header click, and on the current page after a refresh.
 * UpdateListData queries the store, falls back to the last page that exists, stores the page, sort
 * column and counts in members, and passes the records and any trailing ones to UpdateShowList. A
 * refresh asked for during a cell edit waits in m_refreshWaiting until the editor closes.
 */
#include "pages/list_page_dlg.h"

#include <utility>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>

#include "app/application_app.h"
#include "pages/page_host.h"
#include "pages/pager.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "support/log.h"
#include "ui/edit_field.h"
#include "ui/format_text.h"
#include "ui/grid_view.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

} // namespace

CListPageDlg::CListPageDlg(int pageId, ListPageSpec spec, QWidget* parent)
    : CPageDlg(pageId, parent), m_spec(std::move(spec)), m_sortColumn(m_spec.initialSortColumn)
{
    // Used only for the separator's fallback line colour.
    const CSettings& look = CApplicationApp::Instance().Settings();

    m_searchBox = new CEditField(this);
    m_searchBox->setObjectName("searchBox");
    m_searchBox->SetFramePictures("btn_pie.bmp", "btn_pie2.bmp");
    m_searchBox->setGeometry(UnitsRect(509, 8, 96, 14));
    m_searchBox->setClearButtonEnabled(true);

    m_grid = new CGridView(this);
    m_grid->setObjectName("deviceGrid");
    m_grid->setGeometry(UnitsRect(7, 25, 598, 309));

    auto* separator = new CPictureView(this);
    separator->setObjectName("separatorLine");
    separator->SetStretch(true);
    separator->SetFallbackColor(ToQColor(look.LineColor));
    separator->LoadSkinPicture("line.bmp");
    // The line is one pixel high; its position and width are converted from dialog units.
    separator->setGeometry(FromDialogUnits(6), FromDialogUnits(338), FromDialogUnits(599), 1);

    auto* pageSizeLabel = new CStaticText(TextKey("Each page number"), this);
    pageSizeLabel->setObjectName("pageSizeLabel");
    pageSizeLabel->setGeometry(UnitsRect(6, 344, 40, 14));

    m_pageSize = new QComboBox(this);
    m_pageSize->setObjectName("pageSizeCombo");
    // The combo items are plain numbers, kept out of translation.
    m_pageSize->setProperty(kNoTranslateProperty, true);
    m_pageSize->setFont(StaticFont());
    for (int size : kPageSizes)
        m_pageSize->addItem(QString::number(size), size);
    // Selects the item whose data is 30, the second entry of kPageSizes.
    m_pageSize->setCurrentIndex(m_pageSize->findData(kInitialPageSize));
    m_pageSize->setGeometry(UnitsRect(46, 343, 36, 15));

    m_refreshButton = new CPictureButton(this);
    m_refreshButton->setObjectName("refreshButton");
    // The button shows a single character kept out of translation; the looked-up tooltip below
    // carries the text.
    m_refreshButton->setText(QString(QChar(0x21bb)));
    m_refreshButton->setProperty(kNoTranslateProperty, true);
    m_refreshButton->setGeometry(UnitsRect(86, 343, 15, 15));

    m_countLabel = new CStaticText(QString(), this, CStaticText::Style::Number);
    m_countLabel->setObjectName("onlineCountLabel");
    m_countLabel->setProperty(kNoTranslateProperty, true);
    m_countLabel->setGeometry(UnitsRect(106, 344, 150, 14));

    m_pager = new CPager(this);
    m_pager->setObjectName("pager");
    m_pager->setGeometry(UnitsRect(300, 342, 305, 17));

    // Only this page's own controls: the page translates itself once its controls exist.
    TranslateWindow(pageSizeLabel);
    m_refreshButton->setToolTip(LookupQText("Refresh"));
    m_grid->SetColumns(m_spec.columns);
    // Watching the viewport's resizes lets eventFilter refit the columns whenever the usable width
    // changes.
    m_grid->viewport()->installEventFilter(this);
    // Shows a count of 0 until the first query replaces it.
    m_countLabel->setText(FormatLookup("Online device count:%d", {QString::number(0)}));

    connect(m_searchBox, &QLineEdit::textChanged, this, &CListPageDlg::OnSearchEdited);
    connect(m_pageSize, &QComboBox::currentIndexChanged, this, &CListPageDlg::OnPageSizeChosen);
    connect(m_refreshButton, &QAbstractButton::clicked, this, &CListPageDlg::Refresh);
    connect(m_grid, &CGridView::HeaderClicked, this, &CListPageDlg::OnHeaderClicked);
    connect(m_grid, &CGridView::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    // The pager's choice goes to NotifyPageChosen with this page's id, not straight to GoToPage.
    connect(m_pager, &CPager::PageChosen, this, [this](int page) { NotifyPageChosen(PageId(), page); });
    // After the view has closed the editor, so that the refresh sees it closed.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &CListPageDlg::OnEditorClosed,
            Qt::QueuedConnection);
}

bool CListPageDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return CPageDlg::eventFilter(watched, event);
}

void CListPageDlg::FitColumns()
{
    // The declared widths as shares of the grid's width: every column stays in view, with no
    // sideways scrolling, also when the vertical scroll bar comes and goes.
    int declared = 0;
    for (const GridColumn& column : m_spec.columns)
        declared += column.width;
    const int available = m_grid->viewport()->width();
    // Nothing is fitted when no width is declared or the viewport has no width yet.
    if (declared <= 0 || available <= 0)
        return;
    int used = 0;
    const int count = static_cast<int>(m_spec.columns.size());
    for (int i = 0; i < count; ++i)
    {
        // The last column takes the remainder, which absorbs rounding. Declared widths 50, 100 and
        // 50 (200 in total) in 410 pixels give 102, then 205, then 410 - 307 = 103.
        const int width = i + 1 < count ? m_spec.columns[i].width * available / declared : available - used;
        m_grid->setColumnWidth(i, width);
        used += width;
    }
}

int CListPageDlg::PageSize() const
{
    const int size = m_pageSize->currentData().toInt();
    // Falls back to 30 when the current item carries no positive number.
    return size > 0 ? size : kInitialPageSize;
}

int CListPageDlg::SortCodeOf(int column) const
{
    const auto found = m_spec.sortCodes.find(column);
    // A column without its own code sorts by otherSortCode.
    return found == m_spec.sortCodes.end() ? m_spec.otherSortCode : found->second;
}

void CListPageDlg::Refresh()
{
    if (m_grid->IsEditing())
    {
        // OnEditorClosed picks this flag up once the editor has closed.
        m_refreshWaiting = true;
        return;
    }
    m_refreshWaiting = false;
    // Queries sort ascending when m_direction is clear, so the stored direction is inverted here.
    UpdateListData(m_page, !m_direction, m_sortColumn, m_search);
}

void CListPageDlg::GoToPage(int pageNumber)
{
    // Keeps the current sort column, direction and search.
    UpdateListData(pageNumber, !m_direction, m_sortColumn, m_search);
}

void CListPageDlg::OnEditorClosed()
{
    if (m_refreshWaiting)
        Refresh();
}

void CListPageDlg::UpdateListData(int page, bool ascending, int sortColumn, const QString& search)
{
    LogUpdateListData(true, page, ascending, sortColumn, search);
    const int size = PageSize();
    const int sortCode = SortCodeOf(sortColumn);
    const std::string searchText = QStringToLocal(search);
    CSqlManagement* store = CApplicationApp::Instance().Store();

    std::vector<ap_info_stu> records;
    int pageCount = 0;
    int onlineCount = 0;
    // Pages count from 1; a smaller page number is raised to 1.
    page = std::max(1, page);
    bool queried = store != nullptr &&
                   store->QueryDevicePage(sortCode, records, pageCount, onlineCount, size, page, ascending, searchText);
    // Devices went away while a later page was shown: show the last page that still exists.
    if (queried && page > pageCount)
    {
        page = std::max(1, pageCount);
        if (pageCount > 0)
        {
            // The first result is dropped before asking again.
            records.clear();
            onlineCount = 0;
            queried =
                store->QueryDevicePage(sortCode, records, pageCount, onlineCount, size, page, ascending, searchText);
        }
    }
    // With no store or a failed query, the list shows empty with zero counts.
    if (!queried)
    {
        records.clear();
        pageCount = 0;
        onlineCount = 0;
    }
    // Stored even when the query failed, so a later Refresh asks for the same column and the
    // clamped page.
    m_sortColumn = sortColumn;
    m_page = page;
    m_pageCount = pageCount;
    m_onlineCount = onlineCount;

    std::vector<ap_info_stu> trailing;
    const int missing = size - static_cast<int>(records.size());
    // Trailing records fill only the last page, or an empty list. With a size of 30 and 12 records
    // on the last page, 18 are asked for.
    if (missing > 0 && (pageCount == page || pageCount == 0))
        trailing = TrailingRecords(missing, search);

    UpdateShowList(records, trailing);
    m_grid->SetSortMark(sortColumn, ascending);
    m_pager->SetPages(page, pageCount);
    m_countLabel->setText(FormatLookup("Online device count:%d", {QString::number(onlineCount)}));
    LogUpdateListData(false, page, ascending, sortColumn, search);
}

void CListPageDlg::UpdateShowList(const std::vector<ap_info_stu>& records, const std::vector<ap_info_stu>& trailing)
{
    LogUpdateShowList(true);
    std::vector<GridRow> rows;
    rows.reserve(records.size() + trailing.size());
    // Serials continue across pages: with a size of 30, page 3 starts at 61.
    const int first = PageSize() * (m_page - 1) + 1;
    for (const auto* list : {&records, &trailing})
        for (const ap_info_stu& record : *list)
        {
            // rows.size() counts the rows of both lists, so the trailing rows continue the
            // numbering.
            GridRow row = MakeRow(record, first + static_cast<int>(rows.size()));
            // Overwrites whatever hidden value MakeRow set.
            row.value = int32_t{record.ap_status};
            rows.push_back(std::move(row));
        }
    m_grid->Model()->SetRows(std::move(rows));
    LogUpdateShowList(false);
}

// The base logs only the start; the other parameters are there for pages that log their own lines.
void CListPageDlg::LogUpdateListData(bool start, int, bool, int, const QString&) const
{
    if (start)
        LOG_INFO("UpdateListData");
}

void CListPageDlg::LogUpdateShowList(bool start) const
{
    if (start)
        LOG_INFO("UpdateShowList");
}

std::vector<ap_info_stu> CListPageDlg::TrailingRecords(int /*missing*/, const QString& /*search*/)
{
    // No trailing records by default.
    return {};
}

void CListPageDlg::SetSearchTextQuietly(const QString& text)
{
    m_search = text;
    // Blocks textChanged so that OnSearchEdited does not run a query.
    const QSignalBlocker quiet(m_searchBox);
    m_searchBox->setText(text);
}

void CListPageDlg::OnHeaderClicked(int column)
{
    // Clicks on columns without a sort code, or in notSortedFromHeader, are ignored.
    if (m_spec.sortCodes.count(column) == 0 || m_spec.notSortedFromHeader.count(column) != 0)
        return;
    // The query uses m_direction itself, and the flag is flipped afterwards, so later refreshes
    // (which use !m_direction) keep the same order. Starting from true: the first click sorts
    // ascending, the next click descending.
    UpdateListData(1, m_direction, column, m_search);
    m_direction = !m_direction;
}

void CListPageDlg::OnSearchEdited(const QString& text)
{
    m_search = text;
    // A new search always starts from page 1.
    UpdateListData(1, !m_direction, m_sortColumn, m_search);
}

void CListPageDlg::OnPageSizeChosen()
{
    UpdateListData(1, !m_direction, m_sortColumn, m_search);
}

CPageTimer* CListPageDlg::AddOneShotRefreshTimer(int timerId)
{
    auto* timer = new CPageTimer(timerId, this);
    connect(timer, &CPageTimer::Timeout, this,
            [this, timer]
            {
                // Stopping the timer first makes it fire once per Start.
                timer->Stop();
                Refresh();
            });
    return timer;
}

std::vector<std::string> StoredDeviceIps()
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // Empty when there is no store.
    return store != nullptr ? store->DeviceIps() : std::vector<std::string>{};
}
