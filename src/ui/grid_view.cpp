/*
 * Builds a table view that owns its model, custom header and delegate, with fixed skin-scaled row
 * heights and single-row selection. Header clicks on a tick column with a box go to the model's
 * toggle-all and HeaderTickClicked; other header clicks are forwarded as HeaderClicked. A click on
 * a tick cell toggles that row before CellClicked is emitted, and Space does the same on the
 * current row. Column widths are the layout widths scaled by FromLayoutPixels.
 */
#include "ui/grid_view.h"

#include <QKeyEvent>

#include "ui/grid_delegate.h"
#include "ui/grid_header.h"
#include "ui/skin.h"
#include "ui/skin_look.h"

CGridView::CGridView(QWidget* parent) : QTableView(parent)
{
    const CSettings& look = CSkin::Current().Look();
    m_model = new CGridModel(this);
    m_header = new CGridHeader(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(new CGridDelegate(this));
    setFont(GridFont());

    // Row height comes from the skin in layout pixels, scaled to screen pixels.
    const int rowHeight = FromLayoutPixels(look.GridRowHeight);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // Takes the larger of three quarters of a row and the title font height plus 10. For example,
    // a 24 px row and a 14 px font give max(18, 24) = 24.
    m_header->setFixedHeight(std::max(rowHeight * 3 / 4, QFontMetrics(GridTitleFont()).height() + 10));
    // The style's minimum would widen a narrow tick column past its share, and the columns would
    // no longer fit the grid's width.
    m_header->setMinimumSectionSize(12);
    m_header->setStretchLastSection(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);

    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed starts editing on typing. Space is intercepted first in keyPressEvent when a
    // tick column exists.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(look.ChildBkColor));
    colours.setColor(QPalette::WindowText, ToQColor(look.LineColor));
    setPalette(colours);

    connect(m_header, &QHeaderView::sectionClicked, this, &CGridView::OnHeaderSection);
    connect(this, &QAbstractItemView::clicked, this, &CGridView::OnCellClicked);
}

void CGridView::SetColumns(std::vector<GridColumn> columns)
{
    m_model->SetColumns(std::move(columns));
    const std::vector<GridColumn>& set = m_model->Columns();
    for (size_t i = 0; i < set.size(); ++i)
        setColumnWidth(static_cast<int>(i), FromLayoutPixels(set[i].width));
}

void CGridView::SetSortMark(int column, bool ascending)
{
    m_header->SetSortMark(column, ascending);
}

bool CGridView::IsTickColumn(int column) const
{
    const std::vector<GridColumn>& columns = m_model->Columns();
    return column >= 0 && column < static_cast<int>(columns.size()) && columns[column].kind == GridCellKind::Tick;
}

void CGridView::OnHeaderSection(int column)
{
    // A header box click toggles every row and skips HeaderClicked.
    if (m_model->HasHeaderTick(column))
    {
        m_model->ToggleAllTicks();
        emit HeaderTickClicked();
        return;
    }
    emit HeaderClicked(column);
}

void CGridView::OnCellClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The tick toggles before CellClicked, so handlers see the new state.
    if (IsTickColumn(index.column()))
        m_model->ToggleTick(index.row());
    emit CellClicked(index.row(), index.column());
}

void CGridView::keyPressEvent(QKeyEvent* event)
{
    // Space ticks the current row when the grid has a tick column, as a click on its box would.
    if (event->key() == Qt::Key_Space && state() != QAbstractItemView::EditingState && currentIndex().isValid())
    {
        const std::vector<GridColumn>& columns = m_model->Columns();
        // Only the first tick column is used, and it is reported as the clicked column.
        for (size_t column = 0; column < columns.size(); ++column)
            if (columns[column].kind == GridCellKind::Tick)
            {
                m_model->ToggleTick(currentIndex().row());
                emit CellClicked(currentIndex().row(), static_cast<int>(column));
                event->accept();
                return;
            }
    }
    // Other keys, or Space in a grid without a tick column, go to the table view and may start an
    // edit.
    QTableView::keyPressEvent(event);
}
