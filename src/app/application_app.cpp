#include "app/application_app.h"

#include <clocale>

#include "app/single_instance.h"
#include "link/transmit_manage.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "support/log.h"
#include "support/program_dir.h"
#include "support/user_dirs.h"

CApplicationApp& CApplicationApp::Instance()
{
    static CApplicationApp application;
    return application;
}

bool CApplicationApp::InitInstance(const std::string& programDirectory, std::optional<uint32_t> fixedLcid)
{
    setlocale(LC_ALL, "");
    // Everything that finds its files relative to the program (adapter library) uses this one; the
    // store and the log write where the user may write.
    SetProgramDirectory(programDirectory);
    const std::string stateDirectory = ChooseStateDirectory(programDirectory);
    SetStateDirectory(stateDirectory);

    // The log first: everything after it may log. A log that cannot be created is simply off.
    OpenLog(stateDirectory);
    LOG_INFO("Fieldmate %s start", FIELDMATE_VERSION_TEXT);
    if (stateDirectory != programDirectory)
        LOG_INFO("Logs and database in %s: the program folder %s is not writable", stateDirectory.c_str(),
                 programDirectory.c_str());

    if (!AcquireSingleInstanceLock(kSingleInstanceName))
        return false;

    m_programDirectory = programDirectory;
    InitLanguage(programDirectory, fixedLcid.value_or(SystemDefaultLcid()));
    m_settings = LoadSettings(programDirectory, UserSettingsPath(programDirectory));
    SetLogSizeBudget(static_cast<uint64_t>(m_settings.log_budget_mb) << 20);
    if (const int deleted = PruneLogFiles(stateDirectory, m_settings.log_keep_files); deleted > 0)
        LOG_INFO("Logs: %d older log files deleted, %d kept", deleted, m_settings.log_keep_files);
    m_skinDirectory = programDirectory + "Skin/";
    // The engine's construction makes the store, so the store is there before the engine's threads
    // start and goes after the engine at exit. A link that cannot start leaves its reason for the window.
    m_engine = &AcTransmitManage::GetInstance();
    if (!m_engine->Init(m_settings.retransmission_max, m_settings.retransmission_interval))
        m_linkStartFailure = m_engine->LastInitFailure();
    m_store = &CSqlManagement::GetInstance();
    return true;
}

int CApplicationApp::ExitInstance()
{
    LOG_INFO("Fieldmate exit");
    FlushLogRepeats();
    return 0;
}

std::string CApplicationApp::SkinPath(std::string_view file) const
{
    return m_skinDirectory + std::string(file);
}
