#include "pages/bridge_config_dlg.h"

#include <utility>

#include "app/application_app.h"
#include "pages/bridge_dlg.h"
#include "pages/bridge_finish_dlg.h"
#include "pages/bridge_ip_set_dlg.h"
#include "pages/bridge_searcg_ap_dlg.h"
#include "pages/bridge_secure_dlg.h"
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
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    const CSettings& look = CApplicationApp::Instance().Settings();
    SetBackgroundColor(ToQColor(look.ChildBkColor));
    SetBorder(true, ToQColor(look.LineColor).darker(130));
    SetDragMove(true);
    setFixedSize(FromDialogUnits(kWidth), FromDialogUnits(kHeight));

    m_title = new CStaticText(TextKey("Device bridge"), this);
    m_title->setObjectName("titleText");
    m_title->SetTransparent(true);
    QFont heading = m_title->font();
    heading.setBold(true);
    m_title->setFont(heading);
    m_title->setGeometry(UnitsRect(8, 4, 200, 13));

    m_close = new CPictureButton(this);
    m_close->setObjectName("closeButton");
    m_close->SetPictureFiles("close_config.bmp");
    m_close->setGeometry(UnitsRect(kWidth - 22, 4, 17, 12));

    auto* separator = new CPictureView(this);
    separator->setObjectName("separatorLine");
    separator->SetStretch(true);
    separator->SetFallbackColor(ToQColor(look.LineColor));
    separator->LoadSkinPicture("gray_line.bmp");
    separator->setGeometry(FromDialogUnits(6), FromDialogUnits(kSeparatorY), FromDialogUnits(kWidth - 12), 1);

    m_back = new CPictureButton(this);
    m_back->setObjectName("backButton");
    m_back->setText(TextKey("Back"));
    m_back->setGeometry(UnitsRect(kWidth - 122, kButtonY, 52, 16));
    m_next = new CPictureButton(this);
    m_next->setObjectName("nextButton");
    m_next->setText(TextKey("Next"));
    m_next->setGeometry(UnitsRect(kWidth - 64, kButtonY, 52, 16));

    TranslateWindow(this);
    m_close->setToolTip(LookupQText("Close"));

    m_survey = new CBridgeSearcgAPDlg(
        link, [this] { m_page.StartSurvey(); }, this);
    m_secure = new CBridgeSecureDlg(m_record, this);
    m_ipPage = new CBridgeIPSetDlg(this);
    m_finish = new CBridgeFinishDlg(this);
    m_survey->setGeometry(UnitsRect(kPagesX, kPagesY, kPagesWidth, kPagesHeight));
    const QRect form = UnitsRect(kPagesX + (kPagesWidth - kFormWidth) / 2, kPagesY, kFormWidth, kPagesHeight);
    for (QWidget* step : std::initializer_list<QWidget*>{m_secure, m_ipPage, m_finish})
        step->setGeometry(form);
    for (QWidget* step : std::initializer_list<QWidget*>{m_survey, m_secure, m_ipPage, m_finish})
        step->hide();

    connect(m_survey, &CBridgeSearcgAPDlg::NextAllowed, this, &CBridgeConfigDlg::OnNextAllowed);
    connect(m_next, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnNext);
    connect(m_back, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnBack);
    connect(m_close, &CPictureButton::clicked, this, &CBridgeConfigDlg::OnClose);

    m_back->hide();
    m_next->setEnabled(false);
    ShowPage(kPageSurvey);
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
    m_next->setEnabled(page != kPageSurvey || m_surveyNextAllowed);
    m_next->setText(LookupQText(page == kPageFinish ? "Save" : "Next"));
}

void CBridgeConfigDlg::OnNextAllowed(bool allowed)
{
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
        config_otherwl_basic ap{};
        if (CSqlManagement* store = CApplicationApp::Instance().Store())
            if (!store->GetSurveyEntry(m_survey->SelectedMac(), ap))
                ap = config_otherwl_basic{};
        ShowPage(kPageSecurity);
        m_secure->Open(ap);
        return;
    }
    case kPageSecurity:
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
        if (const ValidationResult failure = m_ipPage->Collect(m_record, m_deviceIps, m_blocks))
        {
            ShowValidationFailure(this, *failure);
            LOG_ERROR("check Bridge_IP_Set_Page data error");
            return;
        }
        ShowPage(kPageFinish);
        return;
    case kPageFinish:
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
    if (CSqlManagement* store = CApplicationApp::Instance().Store())
        store->ClearSurveyTable();
}

void CBridgeConfigDlg::SetBridgeThreadFunc(IRequestLink& link, const std::string& ip, const std::string& mac,
                                           const config_bridge& blocks, std::stop_token stop)
{
    LOG_INFO("Start SetBridgeThreadFunc");
    if (!stop.stop_requested())
        SendBridgeRequest(link, ip, mac, blocks);
    LOG_INFO("End SetBridgeThreadFunc");
}
