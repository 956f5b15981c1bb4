// Every page and dialog in English and in Chinese: screenshots of both for a side-by-side look,
// and in Chinese no text that is still a key or the English text of a key.
#include <map>
#include <set>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "app/application_app.h"
#include "app/gui/about_dlg.h"
#include "app/gui/application_dlg.h"
#include "app/gui/child_dlg.h"
#include "app/upgrade_server.h"
#include "pages/bridge_config_dlg.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_finish_dlg.h"
#include "pages/bridge_ip_set_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "pages/bridge_secure_dlg.h"
#include "pages/bridge_set_multi_dlg.h"
#include "pages/ipset_mutil_dlg.h"
#include "pages/management_config_dlg.h"
#include "pages/page_dlg.h"
#include "pages/slotraen_set_multi_dlg.h"
#include "pages/upgrade_config_dlg.h"
#include "pages/upgrade_dlg.h"
#include "pages/wait_dlg.h"
#include "pages/wireless_set_dlg.h"
#include "store/sql_management.h"
#include "support/fake_device_link.h"
#include "support/gui_test_support.h"
#include "support/language.h"
#include "support/profile_file.h"
#include "support/status_page_fixture.h"
#include "support/test_program.h"
#include "ui/edit_field.h"
#include "ui/grid_view.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/tab_pages.h"
#include "ui/text_bridge.h"

namespace
{

// The eight pages LookAtAll visits, in this order; each is reached by clicking the window's button
// named menuButton followed by its id.
const int kAllPages[] = {kPageStatus,  kPageManagement, kPageBridge,     kPageReboot,
                         kPageUpgrade, kPageRestore,    kPageSystemTool, kPageInstallHelp};

// Security choices the wireless tab lists as they stand in every language.
const QSet<QString> kShownAsTheyStand = {"None", "Mixed WPA/WPA2-PSK", "Open", "Share"};

// Reads the ProgramOutStr section of Languages/<name>.lng under the program directory. Keys are
// lowercased so that Fault can match a shown text against them regardless of case; emplace keeps
// the first value when two keys differ only in case.
std::map<QString, QString> LanguageTexts(const std::string& directory, const char* name)
{
    std::map<QString, QString> texts;
    const CProfileFile file = CProfileFile::Load(directory + "Languages/" + name + ".lng");
    for (const auto& [key, value] : file.Entries("ProgramOutStr"))
        texts.emplace(QString::fromStdString(key).toLower(), QString::fromStdString(value));
    return texts;
}

// Devices of a 2.4 GHz and a 5 GHz model with the three kinds of security, so that each panel shows.
std::vector<ap_info_stu> LookDevices()
{
    // Device 0 gets secure mode 3, device 1 mode 1 and device 2 mode 5. Only device 2 is then
    // switched to ap type 262 with rf type 1, while devices 0 and 1 keep what TestDevice gives
    // them.
    std::vector<ap_info_stu> devices;
    const int modes[] = {3, 1, 5};
    for (int i = 0; i < 3; ++i)
    {
        ap_info_stu device = TestDevice(i, "10.0.0." + std::to_string(i + 1));
        device.config.secure_mode = static_cast<uint8_t>(modes[i]);
        devices.push_back(device);
    }
    devices[2].ap_type = 262;
    devices[2].config.ap_type = 262;
    devices[2].config.rf_type = 1;
    return devices;
}

// A file server that never runs: the upgrade page and dialog only need one to hold.
class CIdleUpgradeServer : public IUpgradeServer
{
public:
    // Configure accepts any input, but Start always reports failure and IsRunning stays false, so
    // nothing is ever served.
    bool Configure(const std::string&, std::string*) override { return true; }
    bool Start(std::string*) override { return false; }
    bool IsRunning() override { return false; }
    bool IsAuthorizing() override { return false; }
    std::string FailureReason() override { return {}; }
    void Stop() override {}
};

} // namespace

class LanguageLookTest : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase, and its Path() is the directory that holds Languages/ and Skin/.
    std::unique_ptr<CTestProgram> m_program;
    CFakeDeviceLink m_link;
    CIdleUpgradeServer m_server;
    // Both maps are keyed by lowercased key, as LanguageTexts builds them.
    std::map<QString, QString> m_english;
    std::map<QString, QString> m_chinese;
    // Every Chinese text, so that a correctly translated text is accepted before any other test in
    // Fault can flag it.
    std::set<QString> m_chineseValues;
    // Lines of the form "where: fault". LookAtAll and the probe test clear it first, so each run
    // reports only its own findings.
    QStringList m_problems;

    // Why a text shown in Chinese is wrong, or empty when it is right.
    QString Fault(QString text) const
    {
        // Qt shows "&&" as a single "&", so the text is compared in the form the user reads.
        text = text.trimmed();
        text.replace("&&", "&");
        if (text.isEmpty())
            return {};
        // The order of checks matters: a Chinese value passes even if it contains an underscore or
        // equals an English value.
        if (m_chineseValues.contains(text))
            return {};
        // For example, "Wireless_ssid" is caught here, because its lowercase form is a key of the
        // Chinese file.
        if (const auto key = m_chinese.find(text.toLower()); key != m_chinese.end())
            return "the key " + text + " untranslated";
        if (text.contains('_'))
            return "a key-like text " + text;
        // A linear scan over every English value; the key named in the message is the lowercased
        // one.
        for (const auto& [key, english] : m_english)
            if (english == text)
                return "the English text " + text + " of " + key;
        // English words no file knows: a text the program shows without the lookup.
        static const QRegularExpression word("[a-z]{3,}");
        // The pattern is three lowercase letters in a row. "Signal quality" is flagged, "Share" is
        // exempt through kShownAsTheyStand, and short or all-capital texts such as "OK" or "IP"
        // pass.
        if (word.match(text).hasMatch() && !kShownAsTheyStand.contains(text))
            return "an English text " + text + " outside the language files";
        return {};
    }
    void Note(const QString& where, const QString& text)
    {
        const QString fault = Fault(text);
        if (!fault.isEmpty())
            m_problems << where + ": " + fault;
    }
    // The texts of the window and its descendants a user reads; input fields and grid cells are data.
    void CheckTexts(QWidget* window, const QString& where)
    {
        // The window itself is added at the front so that its own title and tooltip are checked as
        // well.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets)
        {
            const QString name = where + "/" + widget->objectName();
            // Title and tooltip are noted for every widget, whatever its kind; empty ones produce
            // no fault.
            Note(name + " title", widget->windowTitle());
            Note(name + " tip", widget->toolTip());
            if (auto* label = qobject_cast<QLabel*>(widget))
                Note(name, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                Note(name, button->text());
            if (auto* group = qobject_cast<QGroupBox*>(widget))
                Note(name, group->title());
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    Note(name + " item", combo->itemText(i));
            // Only the headers of a grid are read, never its cells.
            if (auto* grid = qobject_cast<CGridView*>(widget))
                for (int column = 0; column < grid->model()->columnCount(); ++column)
                    Note(name + " header", grid->model()->headerData(column, Qt::Horizontal).toString());
            // Separators have empty text, so they pass.
            if (auto* menu = qobject_cast<QMenu*>(widget))
                for (QAction* action : menu->actions())
                    Note(name + " item", action->text());
        }
    }
    // The screenshot is named language_<name>_<tag>, for example language_about_zh, so the English
    // and Chinese shots of one window sort side by side.
    void Look(QWidget* window, const QString& tag, const QString& name)
    {
        SaveScreenshot(window, "language_" + name + "_" + tag);
        CheckTexts(window, name);
    }
    // Waiting until the dialog is exposed ensures the screenshot shows it drawn over the main
    // window.
    void LookAtDialog(QWidget* mainWindow, QWidget* dialog, const QString& tag, const QString& name)
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        SaveScreenshotWith(mainWindow, dialog, "language_" + name + "_" + tag);
        CheckTexts(dialog, name);
    }

    // Opens every page and dialog in the language the locale chooses, as start-up chooses it.
    void LookAtAll(const char* locale, uint32_t lcid, const QString& tag)
    {
        // LC_ALL and LC_MESSAGES take precedence over LANG in the POSIX locale rules, so both are
        // removed to let LANG alone decide. The QCOMPARE then proves that InitLanguage mapped this
        // locale to the expected LCID.
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", locale);
        InitLanguage(m_program->Path());
        QCOMPARE(GetCurrentLcid(), lcid);
        m_problems.clear();
        // The program's pages, but an upgrade page whose server is never the machine's.
        CApplicationDlg window(
            [this](int pageId, QWidget* parent) -> CPageDlg*
            {
                // Every page except upgrade comes from the program's own factory; upgrade gets the
                // fake link and the idle server.
                if (pageId == kPageUpgrade)
                    return new CUpgradeDlg(m_link, m_server, parent);
                return CChildDlg::CreateProgramPage(pageId, parent);
            });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int pageId : kAllPages)
        {
            // The page's timer2000 is fired by hand, so its work runs before the screenshot
            // instead of after a wait; Fire must report that it ran.
            QTest::mouseClick(window.findChild<CPictureButton*>(QString("menuButton%1").arg(pageId)), Qt::LeftButton);
            QVERIFY(window.ChildDlg()->findChild<CPageTimer*>("timer2000", Qt::FindDirectChildrenOnly)->Fire());
            Look(&window, tag, QString("page%1").arg(pageId));
            // A batch button with nothing ticked says so in a message box.
            if (pageId == kPageStatus)
            {
                // Shown boxes are cleared first, so the count of one covers only the box from this
                // click. Its text is checked, but no screenshot is taken of it.
                CMessageBox::ClearShownBoxes();
                QTest::mouseClick(window.findChild<QAbstractButton*>("setIpButton"), Qt::LeftButton);
                QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
                Note("status message", CMessageBox::ShownBoxes()[0].text);
            }
        }
        // The menus are checked without being shown or screenshotted.
        CheckTexts(window.InfoMenu(), "infoMenu");
        CheckTexts(window.TrayMenu(), "trayMenu");
        CheckTexts(window.SystemMenu(), "systemMenu");

        CAboutDlg about(&window);
        LookAtDialog(&window, &about, tag, "about");

        // These are the same devices initTestCase saved to the store.
        const std::vector<ap_info_stu> devices = LookDevices();
        for (size_t d = 0; d < devices.size(); ++d)
        {
            // One dialog per device, with every tab screenshotted in turn under names such as
            // config0_tab0.
            CManagementConfigDlg config(
                m_link, devices[d], devices[d].ap_type, [] { return std::vector<std::string>(); },
                [](const config_send_area&) {}, &window);
            for (int tab = 0; tab < config.Tabs()->TabCount(); ++tab)
            {
                config.Tabs()->SetCurrentTab(tab);
                LookAtDialog(&window, &config, tag, QString("config%1_tab%2").arg(d).arg(tab));
            }
            // A check that fails on save shows its message.
            config.WirelessTab()->SsidField()->clear();
            CMessageBox::ClearShownBoxes();
            QTest::mouseClick(config.findChild<QAbstractButton*>("saveButton"), Qt::LeftButton);
            QCOMPARE(CMessageBox::ShownBoxes().size(), size_t(1));
            Note("config message", CMessageBox::ShownBoxes()[0].text);
        }
        // The bridge wizard, each of its pages in turn.
        auto* bridgePage = window.findChild<CBridgeDlg*>();
        // The bridge page is looked up among the window's children after the page tour, and the
        // wizard needs it.
        QVERIFY(bridgePage != nullptr);
        {
            CBridgeConfigDlg wizard(
                *bridgePage, m_link, devices[0], [] { return std::vector<std::string>(); }, &window);
            QWidget* pages[] = {wizard.SurveyPage(), wizard.SecurePage(), wizard.IpPage(), wizard.FinishPage()};
            for (int shown = 0; shown < 4; ++shown)
            {
                // Only one of the four wizard pages is visible at a time: shots 0 to 3 are the
                // survey, secure, IP and finish pages.
                for (int other = 0; other < 4; ++other)
                    pages[other]->setVisible(other == shown);
                LookAtDialog(&window, &wizard, tag, QString("bridgeWizard%1").arg(shown));
            }
        }
        {
            // The wizard and this dialog are destroyed at the end of their blocks. The dialogs
            // that follow live until LookAtAll returns.
            CUpgradeConfigDlg upgrade(
                m_link, m_server, {}, [] {}, &window);
            LookAtDialog(&window, &upgrade, tag, "upgrade");
        }
        CIpsetMutilDlg batchIp(
            m_link, {}, {}, [](const auto&) {}, &window);
        LookAtDialog(&window, &batchIp, tag, "batchIp");
        CBridgeSetMultiDlg bridge(
            1, [](bool) {}, &window);
        LookAtDialog(&window, &bridge, tag, "setBridge");
        CSlotraenSetMultiDlg slotra(
            0, [](bool) {}, &window);
        LookAtDialog(&window, &slotra, tag, "slotra");
        CWaitDlg wait(m_link, 30, false, 0, &window);
        LookAtDialog(&window, &wait, tag, "wait");
    }

private slots:
    void initTestCase()
    {
        m_program = std::make_unique<CTestProgram>();
        // Message boxes and page timers are set up before any page exists, and the devices are in
        // the store before the window lists them.
        CMessageBox::SetAnswerAllForTest(true);
        CPageTimer::SetPeriodScale(1000);
        for (const ap_info_stu& device : LookDevices())
            QVERIFY(CApplicationApp::Instance().Store()->SaveDeviceConfig(device));
        m_english = LanguageTexts(m_program->Path(), "English");
        m_chinese = LanguageTexts(m_program->Path(), "Chinese");
        // An empty Chinese map would leave no value to accept, so the test stops here.
        QVERIFY(!m_chinese.empty());
        for (const auto& [key, text] : m_chinese)
            m_chineseValues.insert(text);
    }

    // The English run only produces screenshots; its problems are collected but never asserted.
    void english() { LookAtAll("en_US.UTF-8", kLcidEnglish, "en"); }

    void chineseShowsNoKeyAndNoEnglishText()
    {
        LookAtAll("zh_CN.UTF-8", kLcidChineseSimplified, "zh");
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join("\n")));
    }

    // A key the file leaves out, an English text and a text outside the files are what the check catches.
    void theCheckFindsAnUntranslatedLabel()
    {
        // The language is chosen by LCID directly, not through the locale. Of the five labels, the
        // key, the English text and the unknown text must be flagged. The real translation passes
        // through m_chineseValues, and "Share" passes as a text that stands as it is.
        InitLanguage(m_program->Path(), kLcidChineseSimplified);
        m_problems.clear();
        QWidget window;
        auto* key = new QLabel("Wireless_ssid", &window);
        key->setObjectName("key");
        auto* english = new QLabel(m_english.at("wireless_ssid_hide"), &window);
        english->setObjectName("english");
        auto* chinese = new QLabel(LookupQText("Wireless_ssid_hide"), &window);
        chinese->setObjectName("chinese");
        auto* unknown = new QLabel("Signal quality", &window);
        unknown->setObjectName("unknown");
        auto* standing = new QLabel("Share", &window);
        standing->setObjectName("standing");
        CheckTexts(&window, "probe");
        // The window and the labels have empty titles and tooltips, so exactly three problems are
        // expected.
        QCOMPARE(m_problems.size(), 3);
        QVERIFY(m_problems.join(" ").contains("probe/key"));
        QVERIFY(m_problems.join(" ").contains("probe/english"));
        QVERIFY(m_problems.join(" ").contains("probe/unknown"));
    }

    // The status, bridge and install help pages show these in Chinese; each must be a picture of its
    // own the size of its English twin (written out for a look beside it).
    void chinesePicturesAreTheirOwnBesideTheirTwins()
    {
        const std::pair<const char*, const char*> twins[] = {{"help_chinese.jpg", "help_other.jpg"},
                                                             {"bridge_chinese.bmp", "bridge_other.bmp"},
                                                             {"web_chinese.bmp", "web_other.bmp"}};
        for (const auto& [chineseFile, englishFile] : twins)
        {
            const QImage chinese(QString::fromStdString(m_program->Path() + "Skin/" + chineseFile));
            const QImage english(QString::fromStdString(m_program->Path() + "Skin/" + englishFile));
            // The file name is the failure message, so a missing or unreadable picture is named.
            QVERIFY2(!chinese.isNull() && !english.isNull(), chineseFile);
            QCOMPARE(chinese.size(), english.size());
            // Both images are converted to RGB32 first, so that a difference in stored format
            // alone does not count as a different picture.
            QVERIFY2(chinese.convertToFormat(QImage::Format_RGB32) != english.convertToFormat(QImage::Format_RGB32),
                     chineseFile);
            // The comparison strip is written only when the artifact directory is set: English on
            // top, then a 4-pixel white gap, then Chinese. section('.', 0, 0) keeps the name
            // before the first dot, giving language_picture_help_chinese.png.
            const QString directory = qEnvironmentVariable("FIELDMATE_ARTIFACT_DIR");
            if (!directory.isEmpty())
            {
                QImage both(english.width(), english.height() * 2 + 4, QImage::Format_RGB32);
                both.fill(Qt::white);
                QPainter painter(&both);
                painter.drawImage(0, 0, english);
                painter.drawImage(0, english.height() + 4, chinese);
                painter.end();
                both.save(directory + "/language_picture_" + QString(chineseFile).section('.', 0, 0) + ".png");
            }
        }
    }

    // Leaves the language at English once all tests have run.
    void cleanupTestCase() { InitLanguage(m_program->Path(), kLcidEnglish); }
};

QTEST_MAIN(LanguageLookTest)
#include "language_look_test.moc"
