/*
 * Builds the scheduled-reboot tab from a device record and keeps its widgets in step with the
 * core's reboot_schedule rules. The constructor derives both the shown values and the enabling
 * state from the record. It lays out the enable box, the hour and minute fields, and a group of
 * day boxes plus Everyday, then calls Show once. A click on Enable or Everyday reads the widgets
 * through Input, lets ClickRebootEnable or ClickEveryday change the values and m_enabling, and
 * Show writes both back. m_enabling lives on between clicks, so each click starts from the state
 * the previous one left.
 */
#include "pages/time_reboot_dlg.h"

#include <QCheckBox>
#include <QGroupBox>

#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 16;
constexpr int kLabelWidth = 78;
constexpr int kFieldX = 104;
constexpr int kRowHeight = 14;
constexpr int kEnableY = 16;
constexpr int kTimeY = 44;
constexpr int kDaysY = 72;
constexpr int kTimeFieldWidth = 22;
// The hour of any 16-bit minute count a device reports (up to 1092), so none opens cut short.
constexpr int kHourDigits = 4;
constexpr int kMinuteDigits = 2;
constexpr int kDaysWidth = 231;
constexpr int kDaysHeight = 66;
constexpr int kDayColumns = 3;
constexpr int kDayX = 12;
constexpr int kDayY = 14;
constexpr int kDayWidth = 72;
constexpr int kDayPitch = 16;

// The explicit length means the view does not need a terminating zero.
QString Key(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Every caption is vertically centred, whatever horizontal alignment the caller passes.
CStaticText* Text(const QString& key, QWidget* parent, Qt::Alignment alignment, QRect geometry)
{
    auto* text = new CStaticText(key, parent);
    text->SetTransparent(true);
    text->setAlignment(alignment | Qt::AlignVCenter);
    text->setGeometry(geometry);
    return text;
}

} // namespace

CTimeRebootDlg::CTimeRebootDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_enabling(RebootTabEnablingFromRecord(record))
{
    setObjectName("timeRebootTab");
    const reboot_tab_input shown = RebootTabInputFromRecord(record);

    Text(TextKey("Time_to_restart"), this, Qt::AlignRight, UnitsRect(kLabelX, kEnableY, kLabelWidth, kRowHeight))
        ->setObjectName("restartEnableLabel");
    m_enable = new QCheckBox(TextKey("Enable"), this);
    m_enable->setObjectName("restartEnableBox");
    m_enable->setGeometry(UnitsRect(kFieldX, kEnableY, 100, kRowHeight));

    Text(TextKey("Restart_time"), this, Qt::AlignRight, UnitsRect(kLabelX, kTimeY, kLabelWidth, kRowHeight))
        ->setObjectName("restartTimeLabel");
    int x = kFieldX;
    m_hour = new CEditField(this);
    m_hour->setObjectName("hourField");
    m_hour->setGeometry(UnitsRect(x, kTimeY, kTimeFieldWidth, kRowHeight));
    // x moves along the row: the hour field at 104, its caption at 104+22+3=129, the minute field
    // at 129+33=162, and its caption at 162+22+3=187.
    Text(TextKey("Hour"), this, Qt::AlignLeft, UnitsRect(x += kTimeFieldWidth + 3, kTimeY, 30, kRowHeight))
        ->setObjectName("hourCaption");
    m_minute = new CEditField(this);
    m_minute->setObjectName("minuteField");
    m_minute->setGeometry(UnitsRect(x += 33, kTimeY, kTimeFieldWidth, kRowHeight));
    Text(TextKey("Minutes"), this, Qt::AlignLeft, UnitsRect(x + kTimeFieldWidth + 3, kTimeY, 50, kRowHeight))
        ->setObjectName("minuteCaption");
    m_hour->SetDigitsOnly(kHourDigits);
    m_minute->SetDigitsOnly(kMinuteDigits);

    // The day boxes need the tab's whole width: under the time, framed and titled.
    auto* days = new QGroupBox(TextKey("Date"), this);
    days->setObjectName("dateGroup");
    days->setGeometry(UnitsRect(kLabelX, kDaysY, kDaysWidth, kDaysHeight));
    // Three rows of three: the seven days, then "Everyday".
    const auto place = [](QCheckBox* box, int index)
    {
        // The index fills columns first: index 4 lands in column 1, row 1, at x=12+72=84 and
        // y=14+16=30.
        box->setGeometry(UnitsRect(kDayX + index % kDayColumns * kDayWidth, kDayY + index / kDayColumns * kDayPitch,
                                   kDayWidth - 4, kRowHeight));
    };
    for (size_t day = 0; day < kRebootDayCount; ++day)
    {
        const QString label = Key(RebootDays()[day].label);
        m_days[day] = new QCheckBox(label, days);
        // Each box's object name is its label in lower case followed by "Box".
        m_days[day]->setObjectName(label.toLower() + "Box");
        place(m_days[day], static_cast<int>(day));
    }
    m_everyday = new QCheckBox(Key(kEverydayLabel), days);
    m_everyday->setObjectName("everydayBox");
    place(m_everyday, static_cast<int>(kRebootDayCount));

    // The handlers use clicked, which Qt emits only for user action, so the setChecked calls in
    // Show never re-enter them.
    Show(shown, m_enabling);
    connect(m_enable, &QCheckBox::clicked, this, &CTimeRebootDlg::OnEnableClicked);
    connect(m_everyday, &QCheckBox::clicked, this, &CTimeRebootDlg::OnEverydayClicked);
    TranslateWindow(this);
}

reboot_tab_input CTimeRebootDlg::Input() const
{
    reboot_tab_input input;
    input.enabled = m_enable->isChecked();
    // The hour and minute are passed on as unparsed text; the core checks them.
    input.hour = m_hour->text().toStdU16String();
    input.minute = m_minute->text().toStdU16String();
    for (size_t day = 0; day < kRebootDayCount; ++day)
        input.days[day] = m_days[day]->isChecked();
    input.everyday = m_everyday->isChecked();
    return input;
}

void CTimeRebootDlg::OnEnableClicked(bool checked)
{
    // Reading Input first keeps whatever the user typed in the time fields and day boxes, so Show
    // does not overwrite it.
    reboot_tab_input input = Input();
    ClickRebootEnable(checked, input, m_enabling);
    Show(input, m_enabling);
}

void CTimeRebootDlg::OnEverydayClicked(bool checked)
{
    reboot_tab_input input = Input();
    // Same read, change and show sequence as OnEnableClicked, driven by the Everyday rule instead.
    ClickEveryday(checked, input, m_enabling);
    Show(input, m_enabling);
}

void CTimeRebootDlg::Show(const reboot_tab_input& input, const reboot_tab_enabling& enabling)
{
    m_enable->setChecked(input.enabled);
    // A field is rewritten only when its text differs from the value to show.
    if (m_hour->text().toStdU16String() != input.hour)
        m_hour->setText(QString::fromStdU16String(input.hour));
    if (m_minute->text().toStdU16String() != input.minute)
        m_minute->setText(QString::fromStdU16String(input.minute));
    // The hour and minute share one enabling flag, while each day box has its own.
    m_hour->setEnabled(enabling.time);
    m_minute->setEnabled(enabling.time);
    for (size_t day = 0; day < kRebootDayCount; ++day)
    {
        m_days[day]->setChecked(input.days[day]);
        m_days[day]->setEnabled(enabling.days[day]);
    }
    m_everyday->setChecked(input.everyday);
    m_everyday->setEnabled(enabling.everyday);
}
