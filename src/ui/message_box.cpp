/*
 * Routes the four public calls through Show. Show either opens a modal QMessageBox of the chosen
 * kind or, when a test has queued answers or switched answer-all on, records the box and returns
 * an answer without showing anything. The test state lives in one function-local static, so
 * SetNextAnswer's answers are used first in, first out, and ShownBoxes keeps growing until
 * ClearShownBoxes empties it.
 */
#include "ui/message_box.h"

#include <QAbstractButton>

#include "ui/text_bridge.h"

namespace
{

// Holds the queued answers, the answer-all switch and the record of boxes that were answered
// instead of shown.
struct TestAnswers
{
    std::deque<QMessageBox::StandardButton> next;
    bool answerAll = false;
    std::vector<CMessageBox::Shown> shown;
};

// The function-local static is built on first use, whatever order the program's static objects
// start in.
TestAnswers& Answers()
{
    static TestAnswers answers;
    return answers;
}

} // namespace

void CMessageBox::Plain(QWidget* parent, const QString& text)
{
    Show(parent, Kind::Plain, text);
}

void CMessageBox::Warning(QWidget* parent, const QString& text)
{
    Show(parent, Kind::Warning, text);
}

void CMessageBox::TitledWarning(QWidget* parent, const QString& text)
{
    Show(parent, Kind::TitledWarning, text);
}

bool CMessageBox::Confirm(QWidget* parent, const QString& text)
{
    // Cancel, or any queued answer other than Ok, reads as false.
    return Show(parent, Kind::Confirmation, text) == QMessageBox::Ok;
}

void CMessageBox::SetNextAnswer(QMessageBox::StandardButton answer)
{
    Answers().next.push_back(answer);
}

void CMessageBox::SetAnswerAllForTest(bool on)
{
    Answers().answerAll = on;
}

const std::vector<CMessageBox::Shown>& CMessageBox::ShownBoxes()
{
    return Answers().shown;
}

void CMessageBox::ClearShownBoxes()
{
    Answers().shown.clear();
}

QMessageBox::StandardButton CMessageBox::Show(QWidget* parent, Kind kind, const QString& text)
{
    // Only Kind::Warning gets an empty title; the other kinds use the looked-up program title, and
    // a recorded box keeps that same title.
    const QString title = kind == Kind::Warning ? QString() : LookupQText("CPEManagement");
    TestAnswers& answers = Answers();
    if (!answers.next.empty() || answers.answerAll)
    {
        answers.shown.push_back({kind, title, text});
        // Queued answers come before answer-all: with two answers queued and answer-all on, the
        // first two boxes get those answers and every later box gets Ok.
        if (answers.next.empty())
            return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = answers.next.front();
        answers.next.pop_front();
        return answer;
    }

    QMessageBox box(parent);
    box.setObjectName("messageBox");
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind)
    {
    case Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Warning:
    case Kind::TitledWarning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // The buttons are looked up after setStandardButtons, so Cancel exists only for a
    // confirmation, and the null check skips it for the other kinds.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(LookupQText("OK"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(LookupQText("Cancel"));
    // exec blocks until the box closes and returns the chosen standard button's value, which is
    // cast back to the enum.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
