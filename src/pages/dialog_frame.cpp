/*
 * Helpers that give the tool's dialogs a common frame. SetUpDialogWindow prepares the window
 * itself. The Add helpers create child controls at fixed positions in dialog units, measured from
 * the given width, and return them for the caller to connect. TranslateDialog is meant to run
 * after the controls exist. Colours are read from the application's current settings each time a
 * helper runs.
 */
#include "pages/dialog_frame.h"

#include <QProgressBar>

#include "app/application_app.h"
#include "support/language.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/t_dialog.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

const CSettings& Look()
{
    // Read on every call, so a dialog built after the settings change gets the new colours.
    return CApplicationApp::Instance().Settings();
}

} // namespace

void SetUpDialogWindow(CTDialog* dialog, int widthUnits, int heightUnits)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->SetBackgroundColor(ToQColor(Look().ChildBkColor));
    // The border is the line colour darkened by factor 130, as QColor::darker defines it.
    dialog->SetBorder(true, ToQColor(Look().LineColor).darker(130));
    dialog->SetDragMove(true);
    // The size is converted from dialog units and fixed, so the dialog cannot be resized.
    dialog->setFixedSize(FromDialogUnits(widthUnits), FromDialogUnits(heightUnits));
}

CStaticText* AddDialogTitle(QWidget* dialog, const QString& key, int widthUnits)
{
    auto* title = new CStaticText(key, dialog);
    title->setObjectName("titleText");
    title->SetTransparent(true);
    QFont heading = title->font();
    heading.setBold(true);
    title->setFont(heading);
    // The title starts 8 units from the left and 4 from the top, and is 13 units high.
    title->setGeometry(UnitsRect(8, 4, widthUnits, 13));
    return title;
}

CPictureButton* AddDialogCloseButton(QWidget* dialog, int widthUnits)
{
    auto* close = new CPictureButton(dialog);
    close->setObjectName("closeButton");
    close->SetPictureFiles("close_config.bmp");
    // The button is 17 units wide from widthUnits - 22, so its right edge is 5 units in. For a
    // width of 300 it spans 278 to 295.
    close->setGeometry(UnitsRect(widthUnits - 22, 4, 17, 12));
    return close;
}

CPictureView* AddDialogSeparator(QWidget* dialog, int widthUnits, int y)
{
    auto* separator = new CPictureView(dialog);
    separator->setObjectName("separatorLine");
    separator->SetStretch(true);
    separator->SetFallbackColor(ToQColor(Look().LineColor));
    separator->LoadSkinPicture("gray_line.bmp");
    // The line starts 6 units in from each side and is one pixel tall.
    separator->setGeometry(FromDialogUnits(6), FromDialogUnits(y), FromDialogUnits(widthUnits - 12), 1);
    return separator;
}

dialog_button_pair AddDialogButtons(QWidget* dialog, int widthUnits, int y, const char* leftKey,
                                    const char* leftObjectName, const char* rightKey, const char* rightObjectName)
{
    // Both buttons are children of the dialog, so Qt deletes them with it.
    dialog_button_pair buttons{new CPictureButton(dialog), new CPictureButton(dialog)};
    buttons.left->setObjectName(leftObjectName);
    buttons.left->setText(leftKey);
    // Left at widthUnits - 122 and right at widthUnits - 64, each 52 wide. That leaves a 6-unit
    // gap between them and a 12-unit right margin.
    buttons.left->setGeometry(UnitsRect(widthUnits - 122, y, 52, 16));
    buttons.right->setObjectName(rightObjectName);
    buttons.right->setText(rightKey);
    buttons.right->setGeometry(UnitsRect(widthUnits - 64, y, 52, 16));
    return buttons;
}

dialog_button_pair AddSaveCancelButtons(QWidget* dialog, int widthUnits, int y)
{
    return AddDialogButtons(dialog, widthUnits, y, TextKey("Save"), "saveButton", TextKey("Cancel"), "cancelButton");
}

void TranslateDialog(QWidget* dialog, CPictureButton* closeButton)
{
    TranslateWindow(dialog);
    // The close button's tooltip is looked up separately from TranslateWindow.
    closeButton->setToolTip(LookupQText("Close"));
}

QProgressBar* AddDialogProgressBar(QWidget* dialog, const char* objectName)
{
    auto* progress = new QProgressBar(dialog);
    progress->setObjectName(objectName);
    progress->setTextVisible(false);
    // The frame uses the line colour darkened by factor 112, and the filled part uses
    // TextDownColor. The percentage text is hidden.
    progress->setStyleSheet(
        QString("QProgressBar { border: 1px solid %1; border-radius: 3px; background: white; } "
                "QProgressBar::chunk { background: %2; border-radius: 2px; }")
            .arg(ToQColor(Look().LineColor).darker(112).name(), ToQColor(Look().TextDownColor).name()));
    return progress;
}
