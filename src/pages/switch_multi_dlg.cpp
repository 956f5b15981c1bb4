#include "pages/switch_multi_dlg.h"

#include <utility>

#include <QButtonGroup>
#include <QRadioButton>

#include "app/application_app.h"
#include "support/language.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kWidth = 200;
constexpr int kHeight = 148;
constexpr int kSeparatorY = 114;
constexpr int kButtonY = 124;

QRect Units(int x, int y, int width, int height)
{
    return {FromDialogUnits(x), FromDialogUnits(y), FromDialogUnits(width), FromDialogUnits(height)};
}

} // namespace

CSwitchMultiDlg::CSwitchMultiDlg(const char* title, int initialFlag, SenderStart startSender, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_flag(initialFlag != 0), m_startSender(std::move(startSender))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    const CSettings& look = CApplicationApp::Instance().Settings();
    SetBackgroundColor(ToQColor(look.ChildBkColor));
    SetBorder(true, ToQColor(look.LineColor).darker(130));
    SetDragMove(true);
    setFixedSize(FromDialogUnits(kWidth), FromDialogUnits(kHeight));

    m_title = new CStaticText(title, this);
    m_title->setObjectName("titleText");
    m_title->SetTransparent(true);
    QFont heading = m_title->font();
    heading.setBold(true);
    m_title->setFont(heading);
    m_title->setGeometry(Units(8, 4, 160, 13));

    m_closeButton = new CPictureButton(this);
    m_closeButton->setObjectName("closeButton");
    m_closeButton->SetPictureFiles("close_config.bmp");
    m_closeButton->setGeometry(Units(kWidth - 22, 4, 17, 12));

    auto* label = new CStaticText(title, this);
    label->setObjectName("switchLabel");
    label->SetTransparent(true);
    label->setGeometry(Units(24, 32, 152, 13));

    m_enable = new QRadioButton(TextKey("Enable"), this);
    m_enable->setObjectName("enableButton");
    m_enable->setGeometry(Units(44, 54, 120, 14));
    m_disable = new QRadioButton(TextKey("Disable_off"), this);
    m_disable->setObjectName("disableButton");
    m_disable->setGeometry(Units(44, 76, 120, 14));
    // One of the two is always chosen: choosing one clears the other.
    auto* choice = new QButtonGroup(this);
    choice->setExclusive(true);
    choice->addButton(m_enable);
    choice->addButton(m_disable);
    (m_flag ? m_enable : m_disable)->setChecked(true);

    auto* separator = new CPictureView(this);
    separator->setObjectName("separatorLine");
    separator->SetStretch(true);
    separator->SetFallbackColor(ToQColor(look.LineColor));
    separator->LoadSkinPicture("gray_line.bmp");
    separator->setGeometry(FromDialogUnits(6), FromDialogUnits(kSeparatorY), FromDialogUnits(kWidth - 12), 1);

    m_saveButton = new CPictureButton(this);
    m_saveButton->setObjectName("saveButton");
    m_saveButton->setText(TextKey("Save"));
    m_saveButton->setGeometry(Units(kWidth - 122, kButtonY, 52, 16));
    m_cancelButton = new CPictureButton(this);
    m_cancelButton->setObjectName("cancelButton");
    m_cancelButton->setText(TextKey("Cancel"));
    m_cancelButton->setGeometry(Units(kWidth - 64, kButtonY, 52, 16));

    TranslateWindow(this);
    m_closeButton->setToolTip(LookupQText("Close"));

    // By mouse or by the arrow keys: the two stay exclusive, so Enable's state is the flag.
    connect(m_enable, &QRadioButton::toggled, this, [this](bool on) { m_flag = on; });
    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &CPictureButton::clicked, this, &CSwitchMultiDlg::OnSave);
}

void CSwitchMultiDlg::OnSave()
{
    if (m_startSender)
        m_startSender(m_flag);
    accept();
}
