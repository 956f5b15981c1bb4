/*
 * The page container makes every page through a factory (the program's own unless one is given),
 * keeps the pages by id, and shows only the current one, stretched over its whole area. Two page
 * timers drive refresh: a delayed one, started at creation and on each page choice, that refreshes
 * once and stops; and a cycle that refreshes the current page while auto refresh is on, skipping
 * reboot, upgrade and restore. Page-chosen events send a page to one of its numbered sub-pages.
 */
#include "app/gui/child_dlg.h"

#include <utility>

#include "app/application_app.h"
#include "app/device_link.h"
#include "app/upgrade_server_control.h"
#include "pages/bridge_dlg.h"
#include "pages/install_help_dlg.h"
#include "pages/management_dlg.h"
#include "pages/page_dlg.h"
#include "pages/placeholder_page_dlg.h"
#include "pages/reboot_dlg.h"
#include "pages/restore_dlg.h"
#include "pages/status_dlg.h"
#include "pages/system_tool_dlg.h"
#include "pages/upgrade_dlg.h"
#include "ui/page_timer.h"
#include "ui/skin_look.h"
#include "ui/translate_window.h"

namespace
{

// These ids are also what OnTimer receives, so the two must differ.
constexpr int kDelayedRefreshTimer = 2000;
constexpr int kDelayedRefreshPeriod = 100;
constexpr int kCycleRefreshTimer = 1000;
constexpr int kCycleRefreshPeriod = 30000;

// The order the pages are made in.
constexpr int kCreationOrder[] = {kPageSystemTool, kPageStatus,  kPageManagement, kPageBridge,
                                  kPageReboot,     kPageRestore, kPageUpgrade,    kPageInstallHelp};

} // namespace

// An id without a case gives nullptr, and the constructor then leaves that page out.
CPageDlg* CChildDlg::CreateProgramPage(int pageId, QWidget* parent)
{
    switch (pageId)
    {
    case kPageSystemTool:
        // The system tool page is given an adapter source over the engine, not the device link the
        // other pages use.
        return new CSystemToolDlg(DeviceLinkAdapterSource(CApplicationApp::Instance().Engine()), parent);
    case kPageStatus:
        return new CStatusDlg(ProgramDeviceLink(), parent);
    case kPageManagement:
        return new CManagementDlg(ProgramDeviceLink(), parent);
    case kPageBridge:
        return new CBridgeDlg(ProgramDeviceLink(), parent);
    case kPageReboot:
        return new CRebootDlg(ProgramDeviceLink(), parent);
    case kPageRestore:
        return new CRestoreDlg(ProgramDeviceLink(), parent);
    case kPageUpgrade:
        return new CUpgradeDlg(ProgramDeviceLink(), ProgramUpgradeServer(), parent);
    case kPageInstallHelp:
        return new CInstallHelpDlg(parent);
    default:
        return nullptr;
    }
}

// The current page starts as status, matching the menu button selected at start.
CChildDlg::CChildDlg(QWidget* parent, PageFactory factory) : CTDialog(parent, Kind::Child), m_currentPage(kPageStatus)
{
    setObjectName("childDlg");
    SetPageHost(this);
    TranslateWindow(this);
    SetBackgroundColor(ToQColor(CApplicationApp::Instance().Settings().ChildBkColor));

    // An empty factory falls back to the program's pages; a supplied factory may return null for
    // pages it does not make.
    if (!factory)
        factory = &CChildDlg::CreateProgramPage;
    for (int pageId : kCreationOrder)
        if (CPageDlg* page = factory(pageId, this))
        {
            // Each page takes the container's whole area; resizeEvent keeps them in step.
            page->setGeometry(rect());
            m_pages[pageId] = page;
        }
    for (auto& [id, page] : m_pages)
        page->setVisible(id == m_currentPage);

    m_delayedRefresh = new CPageTimer(kDelayedRefreshTimer, this);
    m_cycleRefresh = new CPageTimer(kCycleRefreshTimer, this);
    connect(m_delayedRefresh, &CPageTimer::Timeout, this, &CChildDlg::OnTimer);
    connect(m_cycleRefresh, &CPageTimer::Timeout, this, &CChildDlg::OnTimer);
    // Started at creation, so the first page is read shortly after the window appears.
    m_delayedRefresh->Start(kDelayedRefreshPeriod);
    m_cycleRefresh->Start(kCycleRefreshPeriod);
}

CChildDlg::~CChildDlg()
{
    // The host is cleared only if it is still this container, so a host registered later is left
    // alone.
    if (PageHost() == this)
        SetPageHost(nullptr);
}

void CChildDlg::ChoosePage(int pageId)
{
    // An unknown id changes nothing: the current page and the timers stay as they are.
    if (m_pages.count(pageId) == 0)
        return;
    m_currentPage = pageId;
    for (auto& [id, page] : m_pages)
        page->setVisible(id == pageId);
    // Each choice starts the delayed refresh again, so the newly shown page is read shortly after.
    m_delayedRefresh->Start(kDelayedRefreshPeriod);
}

CPageDlg* CChildDlg::Page(int pageId) const
{
    const auto found = m_pages.find(pageId);
    return found == m_pages.end() ? nullptr : found->second;
}

void CChildDlg::EnableMenu(bool enabled)
{
    if (m_menuEnabler)
        m_menuEnabler(enabled);
}

void CChildDlg::RefreshCurrent()
{
    // Nothing happens when the current page was not made or has no refresh.
    if (CPageDlg* page = Page(m_currentPage); page != nullptr && page->HasRefresh())
        page->Refresh();
}

void CChildDlg::OnTimer(int id)
{
    if (id == kDelayedRefreshTimer)
    {
        // The delayed timer stops itself, so it refreshes only once per start.
        m_delayedRefresh->Stop();
        RefreshCurrent();
        return;
    }
    // Reboot, upgrade and restore are read only when chosen: their ticks must survive.
    if (m_autoRefresh && m_currentPage != kPageReboot && m_currentPage != kPageUpgrade && m_currentPage != kPageRestore)
        RefreshCurrent();
}

bool CChildDlg::event(QEvent* event)
{
    if (event->type() != kPageChosenEvent)
        return CTDialog::event(event);
    const auto* chosen = static_cast<CPageChosenEvent*>(event);
    // Only ids from kPageStatus to kPageRestore are passed on; the event counts as handled even
    // when no page takes it.
    if (chosen->PageId() >= kPageStatus && chosen->PageId() <= kPageRestore)
        if (CPageDlg* page = Page(chosen->PageId()))
            page->GoToPage(chosen->PageNumber());
    return true;
}

void CChildDlg::resizeEvent(QResizeEvent* event)
{
    CTDialog::resizeEvent(event);
    for (auto& [id, page] : m_pages)
        page->setGeometry(rect());
}
