// The first page of the bridge wizard: the site survey. It asks the device to scan (through the
// bridge page's survey thread), waits a second at a time for the survey-complete flag or 30 ticks,
// and lists the access points with signal bars, strongest first, one of them ticked at a time.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <QPixmap>

#include "ui/t_dialog.h"

class CGridView;
class CPageTimer;
class CPictureButton;
class CPictureView;
class CStaticText;
class IDeviceLink;

class CBridgeSearcgAPDlg : public CTDialog
{
    Q_OBJECT

public:
    static constexpr int kSurveyTimer = 1000;

    // startSurvey sends the survey request; link tells when the survey has fully arrived.
    CBridgeSearcgAPDlg(IDeviceLink& link, std::function<void()> startSurvey, QWidget* parent);

    // Empties the list and the survey table, sends the survey request and waits for the answer.
    void StartSurvey();
    bool IsScanning() const;
    int Ticks() const { return m_ticks; }

    // The MAC text of the ticked row; empty when none is ticked.
    std::string SelectedMac() const;

    CGridView* Grid() const { return m_grid; }
    CPictureButton* RefreshButton() const { return m_refreshButton; }
    CStaticText* ScanningText() const { return m_scanningText; }
    CPictureView* Animation() const { return m_animation; }
    int SortColumn() const { return m_sortColumn; }
    bool DirectionFlag() const { return m_direction; }

signals:
    // Whether the wizard's "Next" may be used: a row is ticked and no scan runs.
    void NextAllowed(bool allowed);

private:
    void OnTick();
    void Fill(int column, bool direction);
    void OnHeaderClicked(int column);
    void OnCellClicked(int row, int column);

    IDeviceLink& m_link;
    std::function<void()> m_startSurvey;
    CGridView* m_grid = nullptr;
    CStaticText* m_scanningText = nullptr;
    CPictureView* m_animation = nullptr;
    CPictureButton* m_refreshButton = nullptr;
    CPageTimer* m_timer = nullptr;
    std::array<QPixmap, 6> m_signalPictures;
    int m_ticks = 0;
    int m_sortColumn;
    bool m_direction = false; // the list is ascending when set; it starts strongest first
};
