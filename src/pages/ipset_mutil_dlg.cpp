/*
 * Collects IP settings for a batch of selected devices, then waits for them to reappear after the
 * send. The constructor builds six label and field rows, folds them to one address row for a
 * single device, and prefills them from the first device's IP block. OnSave runs the core's check
 * and then two confirmations, one for a short range and one for addresses held by other stored
 * devices. Only when all of them pass does it start the page's sender, lock the inputs and start
 * the half-second timer. OnTick advances the counter and the progress bar, sends the release and
 * the searches at fixed counts, and accepts the dialog at the last count.
 */
#include "pages/ipset_mutil_dlg.h"

#include <cstring>
#include <iterator>
#include <utility>

#include <QProgressBar>

#include "app/application_app.h"
#include "app/device_link.h"
#include "app/stored_addresses.h"
#include "pages/dialog_frame.h"
#include "store/sql_management.h"
#include "support/language.h"
#include "ui/format_text.h"
#include "ui/ip_address_field.h"
#include "ui/message_box.h"
#include "ui/page_timer.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kWidth = 230;
constexpr int kHeight = 200;
// The id handed to the page timer.
constexpr int kTickTimer = 1;
constexpr int kLabelX = 10;
constexpr int kLabelWidth = 86;
constexpr int kFieldX = 100;
constexpr int kFieldWidth = 118;
constexpr int kRowHeight = 14;
constexpr int kFirstRowY = 28;
constexpr int kRowPitch = 22;
constexpr int kProgressY = 160;
constexpr int kSeparatorY = 173;
constexpr int kButtonY = 179;
// A longer list of addresses in use would push the question off the screen.
constexpr size_t kCollisionLines = 8;

QString Number(uint64_t value)
{
    return QString::number(value);
}

// The device as the installer knows it: its MAC, and its name when it has one.
QString DeviceText(CSqlManagement* store, const std::string& mac)
{
    // The record starts zeroed. The MAC alone is shown when there is no store, the device is not
    // found or its name is empty.
    ap_info_stu record;
    std::memset(&record, 0, sizeof(record));
    const QString macText = LocalToQString(mac);
    if (store == nullptr || !store->GetDeviceByMac(mac, record) || record.config.ap_name.View().empty())
        return macText;
    // Gives the MAC text followed by the stored name in parentheses.
    return macText + " (" + LocalToQString(std::string(record.config.ap_name.View())) + ")";
}

} // namespace

CIpsetMutilDlg::CIpsetMutilDlg(IDeviceLink& link, const std::array<uint8_t, 22>& ipBlock,
                               std::vector<selection_entry> selection, SenderStart startSender, QWidget* parent)
    : CTDialog(parent, Kind::Window), m_link(link), m_selection(std::move(selection)),
      m_startSender(std::move(startSender))
{
    setObjectName("ipsetMutilDlg");
    SetUpDialogWindow(this, kWidth, kHeight);

    AddDialogTitle(this, TextKey("Set IP"), 160);

    m_closeButton = AddDialogCloseButton(this, kWidth);

    struct Row
    {
        const char* label;
        const char* name;
    };
    // The row order must match AddressField: row i fills m_labels[i] and m_addresses[i], and
    // everything else indexes them by the kField values.
    const Row rows[] = {{TextKey("IP_Address_Begin"), "begin"}, {TextKey("IP_Address_End"), "end"},
                        {TextKey("Sub_Network"), "mask"},       {TextKey("Gate_Way"), "gateway"},
                        {TextKey("Major_Dns"), "dns1"},         {TextKey("Dns"), "dns2"}};
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        // For example, the dns2 row (i = 5) sits at 28 + 5 * 22 = 138, above the progress bar at
        // 160.
        const int y = kFirstRowY + static_cast<int>(i) * kRowPitch;
        auto* label = new CStaticText(rows[i].label, this);
        label->setObjectName(QString(rows[i].name) + "Label");
        label->SetTransparent(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(UnitsRect(kLabelX, y, kLabelWidth - 6, kRowHeight));
        auto* field = new CIpAddressField(this);
        field->setObjectName(QString(rows[i].name) + "Field");
        field->setGeometry(UnitsRect(kFieldX, y, kFieldWidth, kRowHeight));
        m_labels[i] = label;
        m_addresses[i] = field;
    }

    m_progress = AddDialogProgressBar(this, "progressBar");
    // The bar starts at x = 12 and is 230 - 2 * 12 = 206 units wide, which leaves equal margins on
    // both sides.
    m_progress->setGeometry(UnitsRect(kLabelX + 2, kProgressY, kWidth - 2 * (kLabelX + 2), 9));
    // Stays hidden until Save is accepted.
    m_progress->hide();

    AddDialogSeparator(this, kWidth, kSeparatorY);

    const dialog_button_pair buttons = AddSaveCancelButtons(this, kWidth, kButtonY);
    m_saveButton = buttons.left;
    m_cancelButton = buttons.right;

    TranslateDialog(this, m_closeButton);

    if (m_selection.size() == 1)
    {
        // One device gets one address: the begin row, under its plain name, where the end row was.
        m_labels[kFieldEnd]->hide();
        m_addresses[kFieldEnd]->hide();
        m_labels[kFieldBegin]->setText(LookupQText("IP_Address"));
        m_labels[kFieldBegin]->move(m_labels[kFieldBegin]->pos() + QPoint(0, kOneDeviceShift));
        m_addresses[kFieldBegin]->move(m_addresses[kFieldBegin]->pos() + QPoint(0, kOneDeviceShift));
    }
    // The end field is not prefilled; every other field takes the value prepared from the first
    // device's block.
    const batch_ip_input shown = BatchIpPrefill(ipBlock);
    m_addresses[kFieldBegin]->SetText(LocalToQString(shown.begin));
    m_addresses[kFieldMask]->SetText(LocalToQString(shown.mask));
    m_addresses[kFieldGateway]->SetText(LocalToQString(shown.gateway));
    m_addresses[kFieldDns1]->SetText(LocalToQString(shown.dns1));
    m_addresses[kFieldDns2]->SetText(LocalToQString(shown.dns2));

    m_timer = new CPageTimer(kTickTimer, this);
    connect(m_timer, &CPageTimer::Timeout, this, &CIpsetMutilDlg::OnTick);
    // Closing stops the countdown and the searches left; the sender goes on.
    connect(this, &QDialog::finished, m_timer, &CPageTimer::Stop);
    connect(m_closeButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_cancelButton, &CPictureButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &CPictureButton::clicked, this, &CIpsetMutilDlg::OnSave);
}

batch_ip_input CIpsetMutilDlg::Input() const
{
    // Reads the fields in the order of batch_ip_input. With one device the hidden end field is
    // read too, as the constructor left it.
    const auto text = [this](AddressField field) { return QStringToLocal(m_addresses[field]->Text()); };
    return {text(kFieldBegin),   text(kFieldEnd),  text(kFieldMask),
            text(kFieldGateway), text(kFieldDns1), text(kFieldDns2)};
}

void CIpsetMutilDlg::OnSave()
{
    const batch_ip_input input = Input();
    // A set result means the check failed. Its message is shown, and the dialog stays open with
    // the fields as typed.
    if (const ValidationResult failure = CheckBatchIp(input, m_selection.size()))
    {
        CMessageBox::Plain(this, LocalToQString(ValidationMessageText(*failure)));
        return;
    }
    // The range question comes first. The stored devices are searched for collisions only when the
    // range is long enough or the installer accepted the short range.
    if (!AcceptShortRange(input) || !AcceptCollisions(input))
        return;

    // Set before the sender starts, so Saved() reports true even when no sender was given.
    m_saved = true;
    if (m_startSender)
        m_startSender(input);
    // The inputs are locked for the wait. The close button stays enabled: closing rejects the
    // dialog and stops the timer, while the sender goes on.
    for (CIpAddressField* field : m_addresses)
        field->setEnabled(false);
    m_saveButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    m_progress->setRange(0, kLastCount);
    m_progress->setValue(0);
    m_progress->show();
    // Restarting at 1 with three searches left gives 29 ticks of 500 ms to the last count, so the
    // dialog closes 14.5 s after Save.
    m_counter = 1;
    m_searchesLeft = kSearches;
    m_timer->Start(kTickPeriod);
}

bool CIpsetMutilDlg::AcceptShortRange(const batch_ip_input& input)
{
    const size_t devices = m_selection.size();
    // For example, 10 devices with only 6 usable addresses in the range: the installer is asked
    // whether only the first 6 should go ahead.
    const uint64_t usable = CountUsableAddresses(input, devices);
    if (usable >= devices)
        return true;
    const QString text = FormatLookup(kBatchIpRangeShortText, {Number(devices), Number(usable)}) + "\n" +
                         FormatLookup(kBatchIpFirstOnlyQuestion, {Number(usable)});
    return CMessageBox::Confirm(this, text);
}

bool CIpsetMutilDlg::AcceptCollisions(const batch_ip_input& input)
{
    CSqlManagement* store = CApplicationApp::Instance().Store();
    // Compares the addresses the range gives to the selected devices with the addresses of the
    // stored devices.
    const std::vector<stored_address> collisions =
        FindAddressCollisions(BatchIpAddresses(input, m_selection.size()), m_selection, StoredDeviceAddresses(store));
    if (collisions.empty())
        return true;
    QString text;
    // At most 8 collision lines are shown. With 11 collisions, 8 lines are followed by one line
    // that counts the 3 more.
    for (size_t i = 0; i < collisions.size() && i < kCollisionLines; ++i)
        text += FormatLookup(kBatchIpCollisionText,
                             {LocalToQString(collisions[i].ip), DeviceText(store, collisions[i].mac)}) +
                "\n";
    if (collisions.size() > kCollisionLines)
        text += FormatLookup(kBatchIpMoreCollisionsText, {Number(collisions.size() - kCollisionLines)}) + "\n";
    text += LookupQText(kBatchIpSendAnywayQuestion);
    return CMessageBox::Confirm(this, text);
}

void CIpsetMutilDlg::OnTick()
{
    ++m_counter;
    // The target count is 30 + 6 - 6 * searchesLeft: 18 with 3 left, 24 with 2 left and 30 with 1
    // left. The last search goes out in the same tick that closes the dialog.
    if (m_searchesLeft > 0 && m_counter == kLastCount + kTicksBetweenSearches - kTicksBetweenSearches * m_searchesLeft)
    {
        // Devices that answered an earlier search but never reported go first, once, so that the
        // searches find every device anew at its new address.
        if (m_searchesLeft == kSearches)
            m_link.ReleasePendingManageAp();
        --m_searchesLeft;
        m_link.SendPacketBroadcast();
    }
    // Before the last count the bar simply follows the counter.
    if (m_counter < kLastCount)
    {
        m_progress->setValue(m_counter);
        return;
    }
    m_progress->setValue(kLastCount);
    // Accepting finishes the dialog, and the finished connection stops the timer.
    accept();
}
