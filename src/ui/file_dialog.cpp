/*
 * Shows a real file-open dialog unless a test has queued answers, which are used first in, first
 * out. Each queued answer used also records the filter it was asked with. A cancelled real dialog
 * returns no value.
 */
#include "ui/file_dialog.h"

#include <QFileDialog>

namespace
{

struct TestAnswers
{
    std::deque<std::optional<QString>> next;
    std::deque<QString> filters;
};

TestAnswers& Answers()
{
    static TestAnswers answers;
    return answers;
}

} // namespace

std::optional<QString> CFileDialog::GetOpenFileName(QWidget* parent, const QString& title, const QString& filter)
{
    TestAnswers& answers = Answers();
    if (!answers.next.empty())
    {
        // The queued answer is returned even when it is empty, so a test can script a cancel
        // without the dialog ever opening.
        std::optional<QString> answer = answers.next.front();
        answers.next.pop_front();
        answers.filters.push_back(filter);
        return answer;
    }
    const QString file = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void CFileDialog::SetNextAnswer(std::optional<QString> answer)
{
    Answers().next.push_back(std::move(answer));
}

const std::deque<QString>& CFileDialog::AskedFilters()
{
    return Answers().filters;
}

void CFileDialog::ClearForTest()
{
    // Clears both the queued answers and the recorded filters, so nothing left from one test
    // reaches the next.
    Answers() = TestAnswers();
}
