/*
 * Shows one help picture, chosen by language, in a scroll view that fills the page less a 4-pixel
 * margin on each side.
 */
#include "pages/install_help_dlg.h"

#include "app/application_app.h"
#include "ui/scroll_picture_view.h"
#include "ui/skin.h"
#include "ui/skin_look.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kMargin = 4;

} // namespace

CInstallHelpDlg::CInstallHelpDlg(QWidget* parent) : CPageDlg(kPageInstallHelp, parent)
{
    TranslateWindow(this);
    m_view = new CScrollPictureView(this);
    m_view->setObjectName("helpPictureView");
    // The language decides which of the two skin pictures is loaded.
    const std::string_view file = SkinFileForLanguage("help_chinese.jpg", "help_other.jpg");
    m_view->LoadPicture(QString::fromStdString(CSkin::Current().PicturePath(file)));
    m_view->show();
}

void CInstallHelpDlg::resizeEvent(QResizeEvent* event)
{
    CPageDlg::resizeEvent(event);
    // The view's geometry is set again on every resize from the page's rect.
    m_view->setGeometry(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
}
