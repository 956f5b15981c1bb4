// What the configuration dialog needs of each of its tabs beyond the tab's own input: a pane in the
// tab area, and the field to focus after a failed check has shown its message.
#pragma once

#include "requests/validation_checks.h"
#include "ui/t_dialog.h"

class CConfigTabDlg : public CTDialog
{
    Q_OBJECT

public:
    explicit CConfigTabDlg(QWidget* parent);

    // Fields a tab does not have are ignored.
    virtual void FocusField(ValidationFocus /*focus*/) {}
};
