// The scheduled reboot tab of the configuration dialog: the enable box, the time of day and the days
// of the week, shown from the dialog's copy of the record. What opening and each click enable and
// check, and the checks, are the core's (reboot_schedule); the tab moves the values.
#pragma once

#include <array>

#include "pages/config_tab_dlg.h"
#include "protocol/config_info.h"
#include "requests/reboot_schedule.h"

class CEditField;
class QCheckBox;

class CTimeRebootDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    CTimeRebootDlg(const ap_info_stu& record, QWidget* parent);

    reboot_tab_input Input() const;

    QCheckBox* EnableBox() const { return m_enable; }
    CEditField* HourField() const { return m_hour; }
    CEditField* MinuteField() const { return m_minute; }
    // Monday first.
    QCheckBox* DayBox(size_t day) const { return m_days.at(day); }
    QCheckBox* EverydayBox() const { return m_everyday; }

private:
    void OnEnableClicked(bool checked);
    void OnEverydayClicked(bool checked);
    void Show(const reboot_tab_input& input, const reboot_tab_enabling& enabling);

    reboot_tab_enabling m_enabling;
    QCheckBox* m_enable = nullptr;
    CEditField* m_hour = nullptr;
    CEditField* m_minute = nullptr;
    std::array<QCheckBox*, kRebootDayCount> m_days{};
    QCheckBox* m_everyday = nullptr;
};
