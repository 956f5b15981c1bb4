/*
 * Turns a failed check into its text as a QString and opens the kind of message box the failure
 * names. A kind outside the three cases shows nothing.
 */
#include "pages/validation_message.h"

#include "ui/message_box.h"
#include "ui/text_bridge.h"

void ShowValidationFailure(QWidget* parent, const ValidationFailure& failure)
{
    const QString text = LocalToQString(ValidationMessageText(failure));
    switch (failure.box)
    {
    case MessageBoxKind::Plain:
        CMessageBox::Plain(parent, text);
        break;
    case MessageBoxKind::Warning:
        CMessageBox::Warning(parent, text);
        break;
    case MessageBoxKind::TitledWarning:
        CMessageBox::TitledWarning(parent, text);
        break;
    }
}
