/*
 * Runs a four-step bridge wizard whose steps are shown one at a time: survey, security, IP,
 * finish. The constructor builds the frame and the Back/Next pair, creates the four step widgets
 * hidden, shows the survey step and starts a survey. ShowPage is the one place that picks the
 * visible step and sets Back and Next. OnNext checks the current step's fields into m_blocks
 * before it moves on; the finish step hands m_blocks to the bridge page to send, empties the
 * store's survey table and accepts. Close empties the table too and rejects, sending nothing.
 */
#include "pages/bridge_config_dlg.h"

#include <utility>

#include "app/application_app.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_finish_dlg.h"
#include "pages/bridge_ip_set_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "pages/bridge_secure_dlg.h"
#include "pages/dialog_frame.h"
#include "pages/tab_controls.h"
#include "pages/validation_message.h"
#include "requests/bridge_settings.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "support/log.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kWidth = 420;
constexpr int kHeight = 262;
constexpr int kPagesX = 8;
constexpr int kPagesY = 22;
constexpr int kPagesWidth = 404;
constexpr int kPagesHeight = 206;
// The pages with fields keep a narrower column in the middle.
constexpr int kFormWidth = 324;
constexpr int kSeparatorY = 232;
constexpr int kButtonY = 240;

} // namespace

CBridgeConfigDlg::CBridgeConfigDlg(CBridgeDlg& page, IDeviceLink& link, const ap_info_stu& record,
                                   DeviceIpList deviceIps, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_page(page), m_record(record), m_deviceIps(std::move(deviceIps))
{
    setObjectName("bridgeConfigDlg");
    SetUpDialogWindow(this, kWidth, kHeight);

    m_title = AddDialogTitle(this, TextKey("Device bridge"), 200);

    m_close = AddDialogCloseButton(this, kWidth);

    AddDialogSeparator(this, kWidth, kSeparatorY);

    const dialog_button_pair buttons =
        AddDialogButtons(this, kWidth, kButtonY, TextKey("Back"), "backButton", TextKey("Next"), "nextButton");
    m_back = buttons.left;
    m_next = buttons.right;

    TranslateDialog(this, m_close);

    // The survey step's own refresh calls back into the bridge page, which sends the survey
    // request on its sender for the device of the last Operate click.
    m_survey = new CBridgeSearcgAPDlg(
        link, [this] { m_page.StartSurvey(); }, this);
    m_secure = new CBridgeSecureDlg(m_record, this);
    m_ipPage = new CBridgeIPSetDlg(this);
    m_finish = new CBridgeFinishDlg(this);
    m_survey->setGeometry(UnitsRect(kPagesX, kPagesY, kPagesWidth, kPagesHeight));
    // The three form steps share one rect centred in the step area: x = 8 + (404 - 324) / 2 = 48,
    // 324 units wide, against the survey grid's full 404.
    const QRect form = UnitsRect(kPagesX + (kPagesWidth - kFormWidth) / 2, kPagesY, kFormWidth, kPagesHeight);
    for (QWidget* step : std::initializer_list<QWidget*>{m_secure, m_ipPage, m_finish})
        step->setGeometry(form);
    // Every step starts hidden; ShowPage below makes exactly one visible.
    for (QWidget* step : std::initializer_list<QWidget*>{m_survey, m_secure, m_ipPage, m_finish})
        step->hide();

    connect(m_survey, &CBridgeSearcgAPDlg::NextAllowed, this, &CBridgeConfigDlg::OnNextAllowed);
    connect(m_next, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnNext);
    connect(m_back, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnBack);
    connect(m_close, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnClose);

    m_back->hide();
    m_next->setEnabled(false);
    ShowPage(kPageSurvey);
    // Clears the grid and the store's survey table, sends the request and starts polling for
    // results.
    m_survey->StartSurvey();
}

void CBridgeConfigDlg::ShowPage(int page)
{
    m_current = page;
    m_survey->setVisible(page == kPageSurvey);
    m_secure->setVisible(page == kPageSecurity);
    m_ipPage->setVisible(page == kPageIp);
    m_finish->setVisible(page == kPageFinish);
    m_back->setVisible(page != kPageSurvey);
    // Next on the survey step depends on whether a row is ticked; the other steps always allow it.
    m_next->setEnabled(page != kPageSurvey || m_surveyNextAllowed);
    m_next->setText(LookupQText(page == kPageFinish ? "Save" : "Next"));
}

void CBridgeConfigDlg::OnNextAllowed(bool allowed)
{
    // Kept even while another step shows, so going Back to the survey restores Next as the tick
    // left it.
    m_surveyNextAllowed = allowed;
    if (m_current == kPageSurvey)
        m_next->setEnabled(allowed);
}

void CBridgeConfigDlg::OnNext()
{
    switch (m_current)
    {
    case kPageSurvey:
    {
        // With no store, or when the ticked MAC has no survey entry, the security step opens from
        // a zero-initialized entry.
        config_otherwl_basic ap{};
        if (CSqlManagement* store = CApplicationApp::Instance().Store())
            if (!store->GetSurveyEntry(m_survey->SelectedMac(), ap))
                ap = config_otherwl_basic{};
        ShowPage(kPageSecurity);
        m_secure->Open(ap);
        return;
    }
    case kPageSecurity:
        // Collect writes the security part of m_blocks and returns a failure carrying the message
        // and the field to focus; on failure the wizard stays on this step.
        if (const ValidationResult failure = m_secure->Collect(m_blocks))
        {
            ShowValidationFailure(this, *failure);
            m_secure->FocusField(failure->focus);
            LOG_ERROR("check Bridge_Secure_Page data error");
            return;
        }
        ShowPage(kPageIp);
        m_ipPage->Open(m_record);
        return;
    case kPageIp:
        // Checked against the device's record and the other stored devices' addresses; on success
        // the IP part of m_blocks is filled.
        if (const ValidationResult failure = m_ipPage->Collect(m_record, m_deviceIps, m_blocks))
        {
            ShowValidationFailure(this, *failure);
            LOG_ERROR("check Bridge_IP_Set_Page data error");
            return;
        }
        ShowPage(kPageFinish);
        return;
    case kPageFinish:
        // StartBridge copies m_blocks into the sender's task, so the request still goes out after
        // the wizard is gone.
        m_page.StartBridge(m_blocks);
        ClearSurveyTable();
        accept();
        return;
    default:
        return;
    }
}

void CBridgeConfigDlg::OnBack()
{
    // Stepping back keeps whatever the earlier checks already wrote into m_blocks; the next Next
    // overwrites it.
    if (m_current > kPageSurvey)
        ShowPage(m_current - 1);
}

void CBridgeConfigDlg::OnClose()
{
    ClearSurveyTable();
    reject();
}

void CBridgeConfigDlg::ClearSurveyTable()
{
    // Without a store there is nothing to empty.
    if (CSqlManagement* store = CApplicationApp::Instance().Store())
        store->ClearSurveyTable();
}

void CBridgeConfigDlg::SetBridgeThreadFunc(IRequestLink& link, const std::string& ip, const std::string& mac,
                                           const config_bridge& blocks, std::stop_token stop)
{
    LOG_INFO("Start SetBridgeThreadFunc");
    // A stop requested before the thread gets here means no request is sent at all.
    if (!stop.stop_requested())
        SendBridgeRequest(link, ip, mac, blocks);
    LOG_INFO("End SetBridgeThreadFunc");
}
