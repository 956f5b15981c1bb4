// What every window test on a test LAN starts with: a program folder of its own, then, once the
// simulator runs, the tool host entered for the rest of the test and the application started there
// offscreen with its device link, message boxes answered yes.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QtTest>
#include <gtest/gtest.h>

#include "app/application_app.h"
#include "app/gui/application_dlg.h"
#include "app/gui/gui_startup.h"
#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "lan/engine_lan_support.h"
#include "link/local_adapter_library.h"
#include "link/transmit_manage.h"
#include "pages/status_dlg.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"

// The program folder: the adapter library and the resources, plus the build's files named; the
// run's lock in it, and Qt offscreen.
class CWindowLanProgram
{
public:
    explicit CWindowLanProgram(const std::vector<std::string>& moreFiles = {})
    {
        std::vector<std::string> files = moreFiles;
        files.push_back(kLocalAdapterLibraryName);
        CopyProgramFiles(m_folder.Path(), files);
        setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    const std::string& Path() const { return m_folder.Path(); }

private:
    CTempDir m_folder;
};

// The tool host entered and the application started in it, until the end of the scope. Declare it
// after the LAN, so that it ends first.
class CWindowLanStart
{
public:
    CWindowLanStart(CTestLan& lan, const CWindowLanProgram& program) : m_tool(lan.Namespace("tool"))
    {
        if (!m_tool.Entered())
        {
            m_failure = "could not enter the tool host";
            return;
        }
        m_qt.emplace(m_argc, m_argv);
        AcTransmitManage::PrepareInstance(nullptr, program.Path() + kLocalAdapterLibraryName);
        if (!InitGuiInstance(program.Path()))
            m_failure = "the application did not start";
        else if (const auto linkFailure = CApplicationApp::Instance().LinkStartFailure())
            m_failure = "the device link did not start: " + *linkFailure;
        CMessageBox::SetAnswerAllForTest(true);
    }

    testing::AssertionResult Started() const
    {
        return m_failure.empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << m_failure;
    }

private:
    CNamespaceScope m_tool;
    int m_argc = 1;
    char m_name[16] = "fieldmate";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QApplication> m_qt;
    std::string m_failure;
};

// Shows the window and has the installer search on the status page until count devices are listed,
// then stop.
inline testing::AssertionResult ShowAndSearch(CApplicationDlg& window, int count, int timeoutMs = 20000)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return testing::AssertionFailure() << "the window was never shown";
    auto* status = dynamic_cast<CStatusDlg*>(window.ChildDlg()->Page(kPageStatus));
    if (status == nullptr)
        return testing::AssertionFailure() << "no status page";
    auto* searchButton = status->findChild<CPictureButton*>("searchButton");
    QTest::mouseClick(searchButton, Qt::LeftButton);
    const bool listed = QTest::qWaitFor([&] { return status->Grid()->Model()->RowCount() == count; }, timeoutMs);
    QTest::mouseClick(searchButton, Qt::LeftButton); // Stop
    if (!listed)
        return testing::AssertionFailure()
               << "listed " << status->Grid()->Model()->RowCount() << " of " << count << " devices";
    return testing::AssertionSuccess();
}

// A left click on the widget, which must be there.
inline void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The first row whose cell in the column shows the text; -1 when none does.
inline int RowWith(const CGridModel* model, int column, const QString& text)
{
    for (int row = 0; row < model->RowCount(); ++row)
        if (model->CellText(row, column) == text)
            return row;
    return -1;
}
