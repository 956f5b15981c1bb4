// The bridge wizard: the site survey, the security to join the chosen access point with, the
// address the device keeps, and a last page; "Back", "Next" ("Save" on the last page) and a close
// button. Save has the bridge page send the bridge request and closes; the close button sends
// nothing. Both empty the survey table.
#pragma once

#include <stop_token>
#include <string>

#include "protocol/bridge_info.h"
#include "protocol/config_info.h"
#include "requests/ip_settings.h"
#include "ui/t_dialog.h"

class CBridgeDlg;
class CBridgeFinishDlg;
class CBridgeIPSetDlg;
class CBridgeSearcgAPDlg;
class CBridgeSecureDlg;
class CPictureButton;
class CStaticText;
class IDeviceLink;
class IRequestLink;

class CBridgeConfigDlg : public CTDialog
{
    Q_OBJECT

public:
    enum Page
    {
        kPageSurvey = 0,
        kPageSecurity,
        kPageIp,
        kPageFinish,
    };

    // record is the device's stored row (all zero when it was not found); page runs the survey and
    // bridge senders, and page and link outlive the wizard.
    CBridgeConfigDlg(CBridgeDlg& page, IDeviceLink& link, const ap_info_stu& record, DeviceIpList deviceIps,
                     QWidget* parent);

    // The bridge thread's body: the request from the wizard's two blocks, sent once (retransmitted by
    // the device link until answered).
    static void SetBridgeThreadFunc(IRequestLink& link, const std::string& ip, const std::string& mac,
                                    const config_bridge& blocks, std::stop_token stop);

    int CurrentPage() const { return m_current; }
    CBridgeSearcgAPDlg* SurveyPage() const { return m_survey; }
    CBridgeSecureDlg* SecurePage() const { return m_secure; }
    CBridgeIPSetDlg* IpPage() const { return m_ipPage; }
    CBridgeFinishDlg* FinishPage() const { return m_finish; }
    CPictureButton* BackButton() const { return m_back; }
    CPictureButton* NextButton() const { return m_next; }
    CPictureButton* CloseButton() const { return m_close; }
    // The security and IP blocks as the pages' checks last filled them.
    const config_bridge& Blocks() const { return m_blocks; }

private:
    void ShowPage(int page);
    void OnNext();
    void OnBack();
    void OnClose();
    void OnNextAllowed(bool allowed);
    void ClearSurveyTable();

    CBridgeDlg& m_page;
    ap_info_stu m_record;
    DeviceIpList m_deviceIps;
    config_bridge m_blocks{};
    int m_current = kPageSurvey;
    bool m_surveyNextAllowed = false;

    CStaticText* m_title = nullptr;
    CPictureButton* m_close = nullptr;
    CBridgeSearcgAPDlg* m_survey = nullptr;
    CBridgeSecureDlg* m_secure = nullptr;
    CBridgeIPSetDlg* m_ipPage = nullptr;
    CBridgeFinishDlg* m_finish = nullptr;
    CPictureButton* m_back = nullptr;
    CPictureButton* m_next = nullptr;
};
