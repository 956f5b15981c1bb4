/*
 * Shows the wizard's last step: a stretched picture above a centred, wrapped note that the device
 * will work in Station mode.
 */
#include "pages/bridge_finish_dlg.h"

#include "pages/tab_controls.h"
#include "support/language.h"
#include "ui/picture_view.h"
#include "ui/static_text.h"
#include "ui/translate_window.h"

namespace
{

// bridge_finish.jpg is 360 x 220 pixels: 240 x 147 dialog units.
constexpr int kPictureX = 42;
constexpr int kPictureY = 8;
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 147;

} // namespace

CBridgeFinishDlg::CBridgeFinishDlg(QWidget* parent) : CTDialog(parent, Kind::Child)
{
    setObjectName("finishPage");
    m_picture = new CPictureView(this);
    m_picture->setObjectName("finishPicture");
    m_picture->SetStretch(true);
    m_picture->LoadSkinPicture("bridge_finish.jpg");
    m_picture->setGeometry(UnitsRect(kPictureX, kPictureY, kPictureWidth, kPictureHeight));

    m_note = new CStaticText(TextKey("You are configuring the device to work as Station mode."), this);
    m_note->setObjectName("finishNote");
    m_note->SetTransparent(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    // The note is 40 units wider than the picture and sits 8 units below it: x 22, y 163, 280
    // wide, 26 high.
    m_note->setGeometry(UnitsRect(kPictureX - 20, kPictureY + kPictureHeight + 8, kPictureWidth + 40, 26));
    TranslateWindow(this);
}
