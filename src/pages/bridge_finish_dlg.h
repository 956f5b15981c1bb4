// The last page of the bridge wizard: a picture and the note that the device becomes a station.
#pragma once

#include "ui/t_dialog.h"

class CPictureView;
class CStaticText;

class CBridgeFinishDlg : public CTDialog
{
    Q_OBJECT

public:
    explicit CBridgeFinishDlg(QWidget* parent);

    CPictureView* Picture() const { return m_picture; }
    CStaticText* Note() const { return m_note; }

private:
    CPictureView* m_picture = nullptr;
    CStaticText* m_note = nullptr;
};
