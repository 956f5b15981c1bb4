/*
 * Runs a half-second tick timer that starts on the first show. Each tick advances the progress bar
 * one step, over twice the given seconds, and the dialog accepts itself when the count reaches the
 * total. On chosen ticks near the end it broadcasts a search, releasing pending devices before the
 * first search. Finishing by any route stops the timer through the finished connection.
 */
#include "pages/wait_dlg.h"

#include <algorithm>

#include <QProgressBar>

#include "app/application_app.h"
#include "app/device_link.h"
#include "pages/dialog_frame.h"
#include "support/language.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kTickTimer = 1;

} // namespace

// Negative seconds and search counts are clamped to zero, and searchCount counts only when
// searches is set. For example, 30 seconds gives 60 ticks.
CWaitDlg::CWaitDlg(IDeviceLink& link, int seconds, bool searches, int searchCount, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_link(link), m_seconds(seconds), m_searches(searches),
      m_searchCount(searches ? std::max(0, searchCount) : 0), m_total(2 * std::max(0, seconds)),
      m_searchesLeft(m_searchCount)
{
    setObjectName("waitDlg");
    SetUpDialogWindow(this, 200, 46);

    auto* text = new CStaticText(TextKey("Please wait..."), this);
    text->setObjectName("waitText");
    text->SetTransparent(true);
    text->setGeometry(UnitsRect(10, 7, 160, 12));

    m_closeButton = new CPictureButton(this);
    m_closeButton->setObjectName("closeButton");
    m_closeButton->SetPictureFiles("close_config.bmp");
    m_closeButton->setGeometry(width() - FromDialogUnits(21), FromDialogUnits(5), FromDialogUnits(17),
                               FromDialogUnits(12));
    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::accept);

    m_progress = AddDialogProgressBar(this, "waitProgress");
    m_progress->setRange(0, m_total);
    m_progress->setValue(0);
    m_progress->setGeometry(UnitsRect(10, 24, 180, 11));

    m_timer = new CPageTimer(kTickTimer, this);
    connect(m_timer, &CPageTimer::Timeout, this, &CWaitDlg::OnTick);
    connect(this, &QDialog::finished, m_timer, &CPageTimer::Stop);

    TranslateDialog(this, m_closeButton);
}

void CWaitDlg::showEvent(QShowEvent* event)
{
    CTDialog::showEvent(event);
    // A later show does not restart the count.
    if (m_started)
        return;
    m_started = true;
    m_counter = 1;
    m_progress->setValue(0);
    m_timer->Start(kTickPeriod);
}

void CWaitDlg::OnTick()
{
    // With 60 ticks and 3 searches, the searches fire at counters 60 - 18 + 6 = 48, then 54, then
    // 60. The counter starts at 1, so the first tick makes it 2.
    ++m_counter;
    // The searches fall on the last ticks, 3 s apart, the last one on the final tick.
    if (m_searches && m_searchesLeft > 0 &&
        m_counter == m_total - kTicksBetweenSearches * m_searchesLeft + kTicksBetweenSearches)
    {
        // Devices that answered an earlier search but never reported go first, once: the searches
        // must find the devices anew.
        if (m_searchesLeft == m_searchCount)
            m_link.ReleasePendingManageAp();
        m_link.SendPacketBroadcast();
        --m_searchesLeft;
    }
    if (m_counter < m_total)
    {
        m_progress->setValue(m_counter);
        return;
    }
    // Reached at the final tick, or on the first tick when seconds is 0 or 1, since the counter is
    // then already at least the total.
    m_progress->setValue(m_total);
    m_timer->Stop();
    accept();
}
