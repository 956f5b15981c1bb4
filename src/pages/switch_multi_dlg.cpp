/*
 * Builds a small fixed-size dialog with two exclusive radio buttons and hands the chosen state to
 * a caller-supplied callback when Save is clicked. The constructor lays out the title, label,
 * buttons and Save/Cancel pair, then checks the button that matches the initial flag. Enable's
 * toggled signal keeps m_flag in step with the buttons, and OnSave reads that flag. Close and
 * Cancel both reject without calling the callback.
 */
#include "pages/switch_multi_dlg.h"

#include <utility>

#include <QButtonGroup>
#include <QRadioButton>

#include "app/application_app.h"
#include "pages/dialog_frame.h"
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

} // namespace

// initialFlag is turned into a bool, so any non-zero value (for example 2) checks Enable.
CSwitchMultiDlg::CSwitchMultiDlg(const char* title, int initialFlag, SenderStart startSender, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_flag(initialFlag != 0), m_startSender(std::move(startSender))
{
    SetUpDialogWindow(this, kWidth, kHeight);

    m_title = AddDialogTitle(this, title, 160);

    m_closeButton = AddDialogCloseButton(this, kWidth);

    auto* label = new CStaticText(title, this);
    label->setObjectName("switchLabel");
    label->SetTransparent(true);
    label->setGeometry(UnitsRect(24, 32, 152, 13));

    m_enable = new QRadioButton(TextKey("Enable"), this);
    m_enable->setObjectName("enableButton");
    m_enable->setGeometry(UnitsRect(44, 54, 120, 14));
    m_disable = new QRadioButton(TextKey("Disable_off"), this);
    m_disable->setObjectName("disableButton");
    m_disable->setGeometry(UnitsRect(44, 76, 120, 14));
    // One of the two is always chosen: choosing one clears the other.
    auto* choice = new QButtonGroup(this);
    choice->setExclusive(true);
    choice->addButton(m_enable);
    choice->addButton(m_disable);
    (m_flag ? m_enable : m_disable)->setChecked(true);

    AddDialogSeparator(this, kWidth, kSeparatorY);

    const dialog_button_pair buttons = AddSaveCancelButtons(this, kWidth, kButtonY);
    m_saveButton = buttons.left;
    m_cancelButton = buttons.right;

    TranslateDialog(this, m_closeButton);

    // By mouse or by the arrow keys: the two stay exclusive, so Enable's state is the flag.
    connect(m_enable, &QRadioButton::toggled, this, [this](bool on) { m_flag = on; });
    // Close and Cancel only reject, so neither of them reaches m_startSender.
    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &CPictureButton::clicked, this, &CSwitchMultiDlg::OnSave);
}

void CSwitchMultiDlg::OnSave()
{
    // An empty sender is allowed; Save then just closes the dialog with accept.
    if (m_startSender)
        m_startSender(m_flag);
    accept();
}
