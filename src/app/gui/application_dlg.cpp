/*
 * The main window is a frameless frame of fixed size that draws its own header buttons (info,
 * minimise, close), an info menu of links that depend on the language, a system menu opened from
 * the header band or Alt+Space, and a tray icon with its own menu. The constructor places the page
 * menu (CMenuDlg) down the left and the page container (CChildDlg) beside it, and passes the
 * menu's PageChosen to the container. RunModal runs a local event loop that done() exits. done
 * first closes any open boxes, so the close button, tray Exit and the stop signal all end the run
 * the same way. On first show the window centres itself, and it reports a link start failure once.
 */
#include "app/gui/application_dlg.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/application_app.h"
#include "app/gui/about_dlg.h"
#include "app/gui/menu_dlg.h"
#include "pages/page_dlg.h"
#include "support/language.h"
#include "ui/format_text.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/skin.h"
#include "ui/skin_look.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"
#include "ui/url_opener.h"

namespace
{

// Override for tray availability; empty means ask the system. Only TrayAvailable reads it, so
// CreateTray still asks the system directly.
std::optional<bool> g_trayAvailableForTest;

// Where the menu and the page container sit, in the pixels of the layout's screen.
constexpr int kMenuTop = 158;
// Both tops pass through FromLayoutPixels before use, so they are scaled to the screen in use.
constexpr int kChildTop = 86;

// One info menu entry: its object name, its text key, the key whose language text is the link
// address, and its skin picture.
struct InfoItem
{
    const char* objectName;
    const char* key;
    const char* urlKey;
    const char* picture;
};

constexpr InfoItem kInfoItems[] = {
    {"infoProduct", TextKey("Product"), TextKey("Product_url"), "help_product_normal.bmp"},
    {"infoSupport", TextKey("Support"), TextKey("Support_url"), "help_support_normal.bmp"},
    {"infoContact", TextKey("Contact Us"), TextKey("Contact_url"), "help_contact_normal.bmp"},
    {"infoHelp", TextKey("Help"), TextKey("Help_url"), "help_help_normal.bmp"},
};

QIcon ProgramIcon()
{
    return QIcon(QString::fromStdString(CSkin::Current().PicturePath("Application.ico")));
}

} // namespace

CApplicationDlg::CApplicationDlg(PageFactory factory, QWidget* parent) : CTDialog(parent, Kind::Window)
{
    setObjectName("applicationDlg");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    setWindowTitle(TextKey("CPEManagement"));
    setFixedSize(FromDialogUnits(704), FromDialogUnits(415));

    CreateSystemMenu();
    setWindowIcon(ProgramIcon());
    TranslateWindow(this);

    const CSettings& look = CApplicationApp::Instance().Settings();
    SetBackgroundColor(ToQColor(look.ChildBkColor));
    SetBackgroundPicture(SkinPicture("main_bk.jpg"));
    SetDragMove(true);
    SetBorder(true, ToQColor(look.LineColor).darker(150));

    CreateButtons();
    CreateInfoMenu();
    CreateTray();

    // Inside the one-pixel border, so that it stays visible all round.
    m_menu = new CMenuDlg(this);
    // The menu's height is the smaller of 324 dialog units and the space left above the bottom
    // border. With a 600-pixel-high window and a menu top of 158, it gets at most 600 - 1 - 158 =
    // 441 pixels.
    const int menuTop = FromLayoutPixels(kMenuTop);
    m_menu->setGeometry(1, menuTop, FromDialogUnits(91), std::min(FromDialogUnits(324), height() - 1 - menuTop));
    m_menu->show();

    m_child = new CChildDlg(this, std::move(factory));
    const int childTop = FromLayoutPixels(kChildTop);
    // The container starts one pixel right of the menu's right edge, and its size is clipped the
    // same way, so neither crosses the border.
    const int childLeft = m_menu->geometry().right() + 1;
    m_child->setGeometry(childLeft, childTop, std::min(FromDialogUnits(610), width() - 1 - childLeft),
                         std::min(FromDialogUnits(372), height() - 1 - childTop));
    // The container reaches the menu only through this callback, which enables or disables all
    // page buttons together.
    m_child->SetMenuEnabler([this](bool enabled) { m_menu->EnableMenu(enabled); });
    connect(m_menu, &CMenuDlg::PageChosen, m_child, &CChildDlg::ChoosePage);
    m_child->show();
}

CApplicationDlg::~CApplicationDlg()
{
    // done() may already have hidden the icon; hiding it again here covers a window destroyed
    // without done.
    if (m_tray != nullptr)
        m_tray->hide();
}

void CApplicationDlg::SetTrayAvailableForTest(std::optional<bool> available)
{
    g_trayAvailableForTest = available;
}

// A set test value wins; otherwise the system's own answer is used.
bool CApplicationDlg::TrayAvailable() const
{
    return g_trayAvailableForTest.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void CApplicationDlg::CreateButtons()
{
    // Each header button is described here: it is written back through the member pointer, and its
    // left edge is given in dialog units.
    struct HeaderButton
    {
        CPictureButton** button;
        const char* objectName;
        const char* tipKey;
        const char* picture;
        const char* glyph; // shown only when the picture is missing
        int left;          // dialog units
    };
    const HeaderButton headerButtons[] = {
        {&m_infoButton, "infoButton", TextKey("Info"), "help_normal.bmp", "i", 647},
        {&m_minButton, "minButton", TextKey("Min"), "min_normal.bmp", "\u2013", 666},
        {&m_closeButton, "closeButton", TextKey("Close"), "close_normal.bmp", "\u00d7", 684},
    };
    for (const HeaderButton& entry : headerButtons)
    {
        auto* button = new CPictureButton(this);
        button->setObjectName(entry.objectName);
        button->setToolTip(LookupQText(entry.tipKey));
        button->SetPictureFiles(entry.picture);
        // When the normal picture fails to load, the glyph is shown as text, so a skin without the
        // picture still leaves a usable button.
        if (button->NormalPicture().isNull())
            button->setText(QString::fromUtf8(entry.glyph));
        button->SetHoverTint(QColor(255, 255, 255, 45));
        // All three buttons share one row, 2 dialog units down and 17 wide, at lefts 647, 666 and
        // 684 of the 704-unit window, so the close button ends at 701.
        button->setGeometry(FromDialogUnits(entry.left), FromDialogUnits(2), FromDialogUnits(17), FromDialogUnits(10));
        *entry.button = button;
    }
    connect(m_infoButton, &CPictureButton::clicked, this, &CApplicationDlg::OnInfo);
    connect(m_minButton, &CPictureButton::clicked, this, &CApplicationDlg::OnMinimise);
    // Close goes through done(Accepted) rather than close(), so the child boxes are closed, the
    // tray is hidden and the run loop exits.
    connect(m_closeButton, &CPictureButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void CApplicationDlg::CreateInfoMenu()
{
    m_infoMenu = new QMenu(this);
    m_infoMenu->setObjectName("infoMenu");
    for (const InfoItem& item : kInfoItems)
    {
        // Each action starts with the key as its text; TranslateMenu is called once on the whole
        // menu after the loop.
        QAction* action = m_infoMenu->addAction(QIcon(SkinPicture(item.picture)), item.key);
        action->setObjectName(item.objectName);
        action->setIconVisibleInMenu(true);
        // The key pointer is copied into the slot. It points into the constexpr table, so it stays
        // valid for every later click.
        const char* urlKey = item.urlKey;
        // The address is the language text of the key, so each language carries its own links.
        connect(action, &QAction::triggered, this, [urlKey] { OpenUrl(LookupQText(urlKey)); });
    }
    TranslateMenu(m_infoMenu);
}

void CApplicationDlg::CreateSystemMenu()
{
    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName("systemMenu");
    QAction* minimise = m_systemMenu->addAction(TextKey("Minimize"));
    minimise->setObjectName("systemMinimize");
    connect(minimise, &QAction::triggered, this, &CApplicationDlg::OnMinimise);
    QAction* close = m_systemMenu->addAction(TextKey("Close"));
    close->setObjectName("systemClose");
    connect(close, &QAction::triggered, this, &QWidget::close);
    // The menu is translated before the about entry is added; that entry is given its looked-up
    // text directly.
    TranslateMenu(m_systemMenu);
    // The about entry only when the language gives it a text.
    const QString about = LookupQText("About");
    if (!about.isEmpty())
    {
        m_systemMenu->addSeparator();
        QAction* entry = m_systemMenu->addAction(about);
        entry->setObjectName("systemAbout");
        connect(entry, &QAction::triggered, this, &CApplicationDlg::ShowAbout);
    }
}

void CApplicationDlg::CreateTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName("trayMenu");
    QAction* show = m_trayMenu->addAction(TextKey("Show Utility"));
    show->setObjectName("trayShow");
    connect(show, &QAction::triggered, this, &CApplicationDlg::ShowUtility);
    QAction* exit = m_trayMenu->addAction(TextKey("Exit"));
    exit->setObjectName("trayExit");
    connect(exit, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    TranslateMenu(m_trayMenu);

    // The icon is made even without a system tray, so m_tray is never null after construction; it
    // is only shown when a tray exists.
    m_tray = new QSystemTrayIcon(ProgramIcon(), this);
    m_tray->setObjectName("trayIcon");
    // The tooltip is the looked-up program name passed through FormatText with a plain "%s".
    m_tray->setToolTip(FormatText("%s", {LookupQText("CPEManagement")}));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason)
            {
                // Only a double click restores the window; the right-button menu comes from
                // setContextMenu.
                if (reason == QSystemTrayIcon::DoubleClick)
                    ShowUtility();
            });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

int CApplicationDlg::RunModal()
{
    // The result is reset so that a loop ended without done() reports 0.
    setResult(0);
    show();
    QEventLoop loop;
    // done() exits this loop through m_runLoop. The pointer is cleared after exec returns, so a
    // later done() never touches the finished loop.
    m_runLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_runLoop = nullptr;
    return result();
}

void CApplicationDlg::done(int result)
{
    // Boxes and dialogs still open run loops of their own inside the window's; they end as cancelled,
    // so that closing (or a stop signal) ends the run even while one of them shows.
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isWindow() && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    // The order matters: the child boxes first, then the window's own done, the tray, and finally
    // the loop exit, whose value RunModal returns.
    CTDialog::done(result);
    if (m_tray != nullptr)
        m_tray->hide();
    if (m_runLoop != nullptr)
        m_runLoop->exit(result);
}

void CApplicationDlg::OnMinimise()
{
    // Hidden, only the tray icon brings it back; without a tray that would lose the window.
    if (TrayAvailable())
    {
        // The tray may have had no system tray at CreateTray time, so the icon is shown now if one
        // has appeared. When only the override says a tray exists, the window still hides and the
        // icon stays hidden.
        if (!m_tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable())
            m_tray->show();
        hide();
    }
    else
        showMinimized();
}

void CApplicationDlg::OnInfo()
{
    raise();
    activateWindow();
    // The info menu pops up 6 pixels left of and 30 below the cursor.
    m_infoMenu->popup(QCursor::pos() + QPoint(-6, 30));
}

void CApplicationDlg::ShowUtility()
{
    // showNormal undoes both the hide() and the showMinimized() that OnMinimise uses.
    showNormal();
    raise();
    activateWindow();
}

void CApplicationDlg::ShowAbout()
{
    // The about box is a visible top-level QDialog child while it runs, so done() closes it with
    // Rejected if the main window ends meanwhile.
    CAboutDlg about(this);
    about.exec();
}

void CApplicationDlg::showEvent(QShowEvent* event)
{
    CTDialog::showEvent(event);
    // Focus and centring happen only on the first show; restoring from the tray keeps the position
    // the user left.
    if (!m_placed)
    {
        m_placed = true;
        // The window keeps the first focus itself, so that no button opens marked as focused.
        if (focusWidget() == nullptr)
            setFocus(Qt::OtherFocusReason);
        // The window is centred on the available area of the screen it appears on.
        if (QScreen* shown = screen())
            move(shown->availableGeometry().center() - rect().center());
    }
    // The zero-delay timer opens the box once the show has finished. Several shows can queue a
    // call each, so the call checks again itself.
    if (!m_linkFailureShown && CApplicationApp::Instance().LinkStartFailure())
        QTimer::singleShot(0, this, &CApplicationDlg::ShowLinkFailureOnce);
}

void CApplicationDlg::ShowLinkFailureOnce()
{
    const std::optional<std::string>& failure = CApplicationApp::Instance().LinkStartFailure();
    // Whichever queued call runs first shows the warning; the rest return here.
    if (m_linkFailureShown || !failure)
        return;
    m_linkFailureShown = true;
    CMessageBox::Warning(
        this, FormatLookup("The device link could not start: %s", {LocalToQString(*failure)}) + "\n\n" +
                  LookupQText("No device can be found until this is solved and the program is started again."));
}

void CApplicationDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // The header band stands in for a caption bar, so its right button opens the system menu.
    if (event->pos().y() < m_child->geometry().top())
        m_systemMenu->popup(event->globalPos());
}

void CApplicationDlg::keyPressEvent(QKeyEvent* event)
{
    // Only Alt+Space with no other modifier opens the menu, at 4,4 from the window's corner; every
    // other key goes to the base class.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier)
    {
        m_systemMenu->popup(mapToGlobal(QPoint(4, 4)));
        return;
    }
    CTDialog::keyPressEvent(event);
}
