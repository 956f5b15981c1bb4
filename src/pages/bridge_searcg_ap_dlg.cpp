/*
 * Shows the wizard's survey step: a grid of the access points the device found, with one tick
 * column and a signal-strength picture per row. StartSurvey clears the grid and the store's survey
 * table, sends the request through the callback and starts a timer. Each tick polls the link until
 * it reports the survey complete or the tick limit is reached, then fills the grid from the
 * store's survey table in the remembered sort. Header clicks query the store again in the other
 * direction. NextAllowed tells the wizard whether a row is ticked.
 */
#include "pages/bridge_searcg_ap_dlg.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/tab_controls.h"
#include "protocol/address_text.h"
#include "requests/site_survey.h"
#include "store/sql_management.h"
#include "support/language.h"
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

// The area of the wizard's pages, in dialog units.
constexpr int kWidth = 404;
constexpr int kGridHeight = 180;
constexpr int kBottomY = 186;

// Each column as wide as what it shows: a MAC and the longest security text show whole.
std::vector<GridColumn> SurveyColumns()
{
    return {
        {TextKey("Select"), 50, GridCellKind::Tick, false, false},
        {TextKey("SingleName"), 150},
        {TextKey("Channel"), 84},
        {TextKey("MAC"), 146},
        {TextKey("Secure"), 180},
        {TextKey("SingleStrength"), 64, GridCellKind::Picture},
    };
}

} // namespace

CBridgeSearcgAPDlg::CBridgeSearcgAPDlg(IDeviceLink& link, std::function<void()> startSurvey, QWidget* parent)
    : CTDialog(parent, Kind::Child), m_link(link), m_startSurvey(std::move(startSurvey)),
      m_sortColumn(kSurveyColumnSignal)
{
    setObjectName("surveyPage");
    m_grid = new CGridView(this);
    m_grid->setObjectName("surveyGrid");
    m_grid->setGeometry(UnitsRect(0, 0, kWidth, kGridHeight));
    m_grid->SetColumns(SurveyColumns());

    m_refreshButton = new CPictureButton(this);
    m_refreshButton->setObjectName("surveyRefreshButton");
    // The refresh button shows a single symbol and is marked so translation leaves its text alone;
    // its tooltip is looked up directly after TranslateWindow.
    m_refreshButton->setText(QString(QChar(0x21bb)));
    m_refreshButton->setProperty(kNoTranslateProperty, true);
    m_refreshButton->setGeometry(UnitsRect(0, kBottomY, 15, 15));

    m_animation = new CPictureView(this);
    m_animation->setObjectName("scanningAnimation");
    m_animation->LoadSkinPicture("wait_search.gif");
    // The animation and the "Scanning..." text sit near the centre of the 404-unit width: the
    // animation at x 154, the text at x 174.
    m_animation->setGeometry(UnitsRect(kWidth / 2 - 48, kBottomY, 16, 15));
    m_scanningText = new CStaticText(TextKey("Scanning..."), this);
    m_scanningText->setObjectName("scanningText");
    m_scanningText->SetTransparent(true);
    m_scanningText->setGeometry(UnitsRect(kWidth / 2 - 28, kBottomY + 1, 90, 13));

    // Loads one picture per index, singal_strength0.bmp upward; SignalBarImage picks among them by
    // the entry's signal.
    for (size_t image = 0; image < m_signalPictures.size(); ++image)
    {
        char file[32];
        std::snprintf(file, sizeof(file), "singal_strength%zu.bmp", image);
        m_signalPictures[image] = SkinPicture(file);
    }

    m_timer = new CPageTimer(kSurveyTimer, this);
    connect(m_timer, &CPageTimer::Timeout, this, &CBridgeSearcgAPDlg::OnTick);
    connect(m_refreshButton, &QAbstractButton::clicked, this, &CBridgeSearcgAPDlg::StartSurvey);
    connect(m_grid, &CGridView::HeaderClicked, this, &CBridgeSearcgAPDlg::OnHeaderClicked);
    connect(m_grid, &CGridView::CellClicked, this, &CBridgeSearcgAPDlg::OnCellClicked);

    TranslateWindow(this);
    m_refreshButton->setToolTip(LookupQText("Refresh"));
}

bool CBridgeSearcgAPDlg::IsScanning() const
{
    return m_timer->IsActive();
}

void CBridgeSearcgAPDlg::StartSurvey()
{
    m_grid->Model()->Clear();
    m_scanningText->show();
    m_animation->show();
    m_refreshButton->hide();
    emit NextAllowed(false);
    // Old results are dropped from the store before the request goes out, so the grid cannot show
    // entries from an earlier survey.
    if (CSqlManagement* store = CApplicationApp::Instance().Store())
        store->ClearSurveyTable();
    if (m_startSurvey)
        m_startSurvey();
    m_ticks = 0;
    m_timer->Start(kSurveyTickMilliseconds);
}

void CBridgeSearcgAPDlg::OnTick()
{
    ++m_ticks;
    // Polling goes on while both hold: fewer than kSurveyTicks ticks have passed and the link has
    // not reported the survey complete.
    if (m_ticks < kSurveyTicks && !m_link.SurveyComplete())
        return;
    m_timer->Stop();
    m_scanningText->hide();
    m_animation->hide();
    m_refreshButton->show();
    Fill(m_sortColumn, m_direction);
}

void CBridgeSearcgAPDlg::Fill(int column, bool direction)
{
    // The column and direction are remembered so the grid fills in the same order when the next
    // survey ends.
    m_sortColumn = column;
    m_direction = direction;
    std::vector<config_otherwl_basic> entries;
    if (CSqlManagement* store = CApplicationApp::Instance().Store())
        store->QuerySurveyList(SurveySortCode(column), direction, entries);

    std::vector<GridRow> rows;
    rows.reserve(entries.size());
    for (const config_otherwl_basic& entry : entries)
    {
        GridRow row;
        row.texts.resize(kSurveyColumnSignal + 1);
        row.texts[kSurveyColumnName] = LocalToQString(entry.ssid.View());
        row.texts[kSurveyColumnChannel] = QString::number(entry.channel);
        row.texts[kSurveyColumnMac] = QString::fromStdString(MacBytesToText(std::span<const uint8_t, 6>(entry.mac, 6)));
        row.texts[kSurveyColumnSecurity] = QString::fromUtf8(SurveySecurityText(entry.secure_mode));
        row.pictures.resize(kSurveyColumnSignal + 1);
        // The raw signal is also kept as the row's value, next to its bar picture.
        row.pictures[kSurveyColumnSignal] = m_signalPictures[static_cast<size_t>(SignalBarImage(entry.signal))];
        row.value = entry.signal;
        rows.push_back(std::move(row));
    }
    m_grid->Model()->SetRows(std::move(rows));
    m_grid->SetSortMark(column, direction);
    // The rows come unticked.
    emit NextAllowed(false);
}

void CBridgeSearcgAPDlg::OnHeaderClicked(int column)
{
    // The Select column and clicks during a scan are ignored; every accepted click flips the
    // direction.
    if (column < kSurveyColumnName || column > kSurveyColumnSignal || IsScanning())
        return;
    Fill(column, !m_direction);
}

void CBridgeSearcgAPDlg::OnCellClicked(int row, int column)
{
    if (column != kSurveyColumnSelect)
        return;
    CGridModel* model = m_grid->Model();
    // Unticks every other row, keeping at most one access point selected.
    for (int other = 0; other < model->RowCount(); ++other)
        if (other != row && model->IsTicked(other))
            model->SetTicked(other, false);
    emit NextAllowed(model->IsTicked(row));
}

std::string CBridgeSearcgAPDlg::SelectedMac() const
{
    // Returns an empty string when no row is ticked; otherwise it returns the first ticked row's
    // MAC text, which the wizard uses to look up the survey entry.
    const std::vector<int> ticked = m_grid->Model()->TickedRows();
    if (ticked.empty())
        return {};
    return QStringToLocal(m_grid->Model()->CellText(ticked.front(), kSurveyColumnMac));
}
