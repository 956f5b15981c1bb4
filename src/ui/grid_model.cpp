/*
 * Holds grid columns and rows in vectors and serves them through Qt's table-model roles. Per-row
 * texts, pictures and colours are sparse: an entry past a vector's end reads as empty. Whole
 * replacements are model resets. Cell setters signal just their cell, and row-wide setters the
 * whole row. The select-all flag drives the header tick box and is cleared by SetRows. Edits
 * arrive through setData, are gated by flags and the optional edit filter, and are reported with
 * old and new text through CellEdited.
 */
#include "ui/grid_model.h"

#include <algorithm>
#include <utility>

#include "ui/skin.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // The default colour is read from the skin once here; SetDefaultTextColor can replace it
    // later.
    m_defaultTextColor = ToQColor(CSkin::Current().Look().GridTextColor);
}

void CGridModel::SetColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_headerTexts.clear();
    for (const GridColumn& column : m_columns)
        m_headerTexts << (column.headerKey.isEmpty() ? QString() : LookupQText(column.headerKey));
    endResetModel();
}

void CGridModel::SetRows(std::vector<GridRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The flag is cleared inside the reset. headerDataChanged after it makes the header redraw its
    // tick box unticked.
    m_allTicked = false;
    endResetModel();
    // std::max keeps the last section at 0 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

int CGridModel::AppendRow(GridRow row)
{
    // The new row's index is the count before insertion, and it is the value returned.
    const int at = RowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

bool CGridModel::ValidCell(int row, int column) const
{
    // A cell is valid only if both the row and the column exist. With no columns set, every cell
    // is invalid.
    return row >= 0 && row < RowCount() && column >= 0 && column < columnCount();
}

void CGridModel::RowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

QString CGridModel::CellText(int row, int column) const
{
    if (!ValidCell(row, column))
        return {};
    const QStringList& texts = m_rows[row].texts;
    // A row with fewer texts than columns reads as empty in the remaining columns.
    return column < texts.size() ? texts[column] : QString();
}

void CGridModel::SetCellText(int row, int column, const QString& text)
{
    if (!ValidCell(row, column))
        return;
    QStringList& texts = m_rows[row].texts;
    // Pads with empty strings up to the column. For example, setting column 3 on a row with one
    // text grows it to four.
    while (texts.size() <= column)
        texts << QString();
    texts[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void CGridModel::SetCellPicture(int row, int column, const QPixmap& picture)
{
    if (!ValidCell(row, column))
        return;
    std::vector<QPixmap>& pictures = m_rows[row].pictures;
    // Growing the vector fills the gap with null pixmaps, which data() reports as no picture.
    if (pictures.size() <= static_cast<size_t>(column))
        pictures.resize(column + 1);
    pictures[column] = picture;
    emit dataChanged(index(row, column), index(row, column));
}

void CGridModel::SetRowTextColor(int row, const QColor& colour)
{
    // Column 0 is checked only to validate the row, so with no columns this does nothing.
    if (!ValidCell(row, 0))
        return;
    m_rows[row].textColor = colour;
    RowChanged(row);
}

QColor CGridModel::RowTextColor(int row) const
{
    if (!ValidCell(row, 0))
        return {};
    return m_rows[row].textColor.isValid() ? m_rows[row].textColor : m_defaultTextColor;
}

void CGridModel::SetCellTextColor(int row, int column, const QColor& colour)
{
    if (!ValidCell(row, column))
        return;
    std::vector<QColor>& colours = m_rows[row].cellColors;
    if (colours.size() <= static_cast<size_t>(column))
        colours.resize(column + 1);
    colours[column] = colour;
    emit dataChanged(index(row, column), index(row, column));
}

QColor CGridModel::CellTextColor(int row, int column) const
{
    if (!ValidCell(row, column))
        return {};
    const std::vector<QColor>& colours = m_rows[row].cellColors;
    // The lookup falls back from the cell's colour to the row's, and then to the default.
    if (static_cast<size_t>(column) < colours.size() && colours[column].isValid())
        return colours[column];
    return RowTextColor(row);
}

qint64 CGridModel::RowValue(int row) const
{
    return row >= 0 && row < RowCount() ? m_rows[row].value : 0;
}

void CGridModel::SetRowValue(int row, qint64 value)
{
    // The value is stored without a change signal; it is not painted.
    if (row >= 0 && row < RowCount())
        m_rows[row].value = value;
}

bool CGridModel::IsTicked(int row) const
{
    return row >= 0 && row < RowCount() && m_rows[row].ticked;
}

void CGridModel::SetTicked(int row, bool ticked)
{
    // An unchanged tick returns early, so no needless repaint is signalled.
    if (row < 0 || row >= RowCount() || m_rows[row].ticked == ticked)
        return;
    m_rows[row].ticked = ticked;
    RowChanged(row);
}

void CGridModel::ToggleTick(int row)
{
    SetTicked(row, !IsTicked(row));
}

void CGridModel::ToggleAllTicks()
{
    // The flag flips regardless of the rows' current ticks. For example, if every row was ticked
    // by hand the flag is still false, so the first header click ticks all rows again rather than
    // clearing them.
    m_allTicked = !m_allTicked;
    for (GridRow& row : m_rows)
        row.ticked = m_allTicked;
    // Guarded because index(-1, ...) would be invalid on an empty grid.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(RowCount() - 1, std::max(0, columnCount() - 1)));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

std::vector<int> CGridModel::TickedRows() const
{
    std::vector<int> ticked;
    for (int row = 0; row < RowCount(); ++row)
        if (m_rows[row].ticked)
            ticked.push_back(row);
    return ticked;
}

int CGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : RowCount();
}

int CGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !ValidCell(index.row(), index.column()))
        return {};
    const GridRow& row = m_rows[index.row()];
    const GridColumn& column = m_columns[index.column()];
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Tick columns show no text, even if the row holds one for that column.
        return column.kind == GridCellKind::Tick ? QVariant() : QVariant(CellText(index.row(), index.column()));
    case Qt::DecorationRole:
        if (static_cast<size_t>(index.column()) < row.pictures.size() && !row.pictures[index.column()].isNull())
            return row.pictures[index.column()];
        return {};
    case Qt::CheckStateRole:
        // Only tick columns report a check state.
        return column.kind == GridCellKind::Tick ? QVariant(row.ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        return CellTextColor(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case RowValueRole:
        return row.value;
    case CellKindRole:
        return static_cast<int>(column.kind);
    default:
        return {};
    }
}

bool CGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only EditRole writes. flags() already applies the column's editable setting and the edit
    // filter.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The old text is read before the overwrite, so CellEdited can carry both.
    const QString oldText = CellText(index.row(), index.column());
    const QString newText = value.toString();
    SetCellText(index.row(), index.column(), newText);
    emit CellEdited(index.row(), index.column(), oldText, newText);
    return true;
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
        return m_headerTexts[section];
    case Qt::CheckStateRole:
        if (HasHeaderTick(section))
            return m_allTicked ? Qt::Checked : Qt::Unchecked;
        return {};
    case CellKindRole:
        // A tick column without a header box heads with its text.
        return static_cast<int>(HasHeaderTick(section) || m_columns[section].kind != GridCellKind::Tick
                                    ? m_columns[section].kind
                                    : GridCellKind::Text);
    default:
        return {};
    }
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& column = m_columns[index.column()];
    // Only text columns can be editable. Without a filter every cell of an editable column
    // qualifies.
    if (column.editable && column.kind == GridCellKind::Text &&
        (!m_editFilter || m_editFilter(index.row(), index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

bool CGridModel::HasHeaderTick(int column) const
{
    // A header box needs both the Tick kind and headerTick set.
    return column >= 0 && column < columnCount() && m_columns[column].kind == GridCellKind::Tick &&
           m_columns[column].headerTick;
}
