// The dialog of a switch that many devices get at once (transparent bridge, "Slotra"): a title
// strip, a label, "Enable" and "Disable_off", Save and Cancel. Save hands the choice to the page's
// sender and closes; Cancel and the close button send nothing.
#pragma once

#include <functional>

#include "ui/t_dialog.h"

class CPictureButton;
class CStaticText;
class QRadioButton;

class CSwitchMultiDlg : public CTDialog
{
    Q_OBJECT

public:
    // Starts the page's sender with the chosen state.
    using SenderStart = std::function<void(bool on)>;

    bool Flag() const { return m_flag; }
    QRadioButton* EnableButton() const { return m_enable; }
    QRadioButton* DisableButton() const { return m_disable; }

protected:
    // title is the language key of the title and the label; "Enable" is chosen when initialFlag is
    // not 0.
    CSwitchMultiDlg(const char* title, int initialFlag, SenderStart startSender, QWidget* parent);

private:
    void OnSave();

    bool m_flag;
    SenderStart m_startSender;
    CStaticText* m_title = nullptr;
    CPictureButton* m_closeButton = nullptr;
    QRadioButton* m_enable = nullptr;
    QRadioButton* m_disable = nullptr;
    CPictureButton* m_saveButton = nullptr;
    CPictureButton* m_cancelButton = nullptr;
};
