// The wait window: a modal progress bar that lasts a given number of seconds while devices take a
// change, and runs device searches near its end so that they are found again (after an address
// change, a reboot, a restore or an upgrade). It closes by itself at the end or by its close button.
#pragma once

#include "ui/t_dialog.h"

class CPageTimer;
class CPictureButton;
class IDeviceLink;
class QProgressBar;

class CWaitDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kTickPeriod = 500;
    // Searches run this many ticks (3 s) apart, the last one at the final tick.
    static constexpr int kTicksBetweenSearches = 6;

    // link outlives the window. Without searches, searchCount is ignored.
    CWaitDlg(IDeviceLink& link, int seconds, bool searches, int searchCount, QWidget* parent);

    int Seconds() const { return m_seconds; }
    bool Searches() const { return m_searches; }
    int SearchCount() const { return m_searchCount; }
    int TotalTicks() const { return m_total; }
    int Counter() const { return m_counter; }
    int SearchesLeft() const { return m_searchesLeft; }

    QProgressBar* Progress() const { return m_progress; }
    CPageTimer* TickTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTick();

    IDeviceLink& m_link;
    int m_seconds;
    bool m_searches;
    int m_searchCount;
    int m_total;
    int m_counter = 1;
    int m_searchesLeft;
    bool m_started = false;
    QProgressBar* m_progress = nullptr;
    CPictureButton* m_closeButton = nullptr;
    CPageTimer* m_timer = nullptr;
};
