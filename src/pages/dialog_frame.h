// The frame the tool's own dialogs share: frameless, modal and dragged by their body, in the
// settings' colours, with a bold title and a close button at the top; the settings dialogs end in a
// separator line with two buttons at the right under it. Positions are dialog units.
#pragma once

#include <QString>

class CPictureButton;
class CPictureView;
class CStaticText;
class CTDialog;
class QProgressBar;
class QWidget;

// Window flags, colours, border, dragging and the fixed size.
void SetUpDialogWindow(CTDialog* dialog, int widthUnits, int heightUnits);

// The bold title at the top left, its text a language key.
CStaticText* AddDialogTitle(QWidget* dialog, const QString& key, int widthUnits);

// The close button at the top right of a dialog widthUnits wide.
CPictureButton* AddDialogCloseButton(QWidget* dialog, int widthUnits);

// The line across the dialog at y, above its buttons.
CPictureView* AddDialogSeparator(QWidget* dialog, int widthUnits, int y);

// The two buttons at the bottom right, left then right ("Save" and "Cancel", "Back" and "Next").
struct dialog_button_pair
{
    CPictureButton* left;
    CPictureButton* right;
};
dialog_button_pair AddDialogButtons(QWidget* dialog, int widthUnits, int y, const char* leftKey,
                                    const char* leftObjectName, const char* rightKey, const char* rightObjectName);
dialog_button_pair AddSaveCancelButtons(QWidget* dialog, int widthUnits, int y);

// The texts of every control in the language, the close button's tip with them.
void TranslateDialog(QWidget* dialog, CPictureButton* closeButton);

// A progress bar in the settings' line and highlight colours, hidden until it is needed.
QProgressBar* AddDialogProgressBar(QWidget* dialog, const char* objectName);
