// The file-open dialog of the program, through one place that tests can answer in advance.
#pragma once

#include <deque>
#include <optional>

#include <QString>

class QWidget;

class CFileDialog
{
public:
    // Asks for one existing file. filter is in the dialog's own form ("Files (*.bin);;All files (*)").
    // Nothing when the user cancels.
    static std::optional<QString> GetOpenFileName(QWidget* parent, const QString& title, const QString& filter);

    // Test hook: the next dialog is not shown; it returns this answer (nothing: cancelled).
    static void SetNextAnswer(std::optional<QString> answer);
    // What the dialogs answered by the hook were asked, filter included, in order.
    static const std::deque<QString>& AskedFilters();
    static void ClearForTest();
};
