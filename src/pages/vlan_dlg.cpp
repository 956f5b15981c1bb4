/*
 * Builds the VLAN tab from a record: an enable box, and a digits-only field with a label for every
 * VLAN field. Every field is created for every model, but only the fields the model shows are
 * placed; the rest are hidden. Input reads back every field, hidden ones included, by the field's
 * enum value. The model and work mode decide whether the box can be clicked, and each click
 * recomputes whether the fields are editable.
 */
#include "pages/vlan_dlg.h"

#include <QCheckBox>

#include "support/language.h"
#include "ui/edit_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kLabelX = 16;
constexpr int kLabelWidth = 78;
constexpr int kFieldX = 104;
constexpr int kFieldWidth = 48;
constexpr int kRowHeight = 14;
constexpr int kEnableY = 16;
constexpr int kFirstFieldY = 44;
constexpr int kRowPitch = 24;
// Room for any 16-bit identifier a device reports, so none opens cut short into a valid one.
constexpr int kIdentifierDigits = 5;

// Pairs a field with the base object name its label and edit field get, with "Label" and "Field"
// appended.
struct FieldName
{
    VlanField field;
    const char* objectName;
};

constexpr FieldName kFieldNames[] = {
    {VlanField::Pvid, "pvid"}, {VlanField::Manage, "manageVlan"}, {VlanField::Wlan, "wlanVlan"},
    {VlanField::Lan2, "lan2"}, {VlanField::Lan3, "lan3"},         {VlanField::Lan4, "lan4"},
};

CStaticText* RowLabel(const QString& key, QWidget* parent)
{
    auto* label = new CStaticText(key, parent);
    label->SetTransparent(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The braced uint16_t conversion of ap_type turns any narrowing into a compile error.
CVlanDlg::CVlanDlg(const ap_info_stu& record, QWidget* parent)
    : CConfigTabDlg(parent), m_apType(uint16_t{record.ap_type}), m_workMode(record.config.work_mode)
{
    setObjectName("vlanTab");
    const vlan_tab_input shown = VlanTabInputFromRecord(record);

    auto* enableLabel = RowLabel(TextKey("VLAN configuration"), this);
    enableLabel->setObjectName("vlanEnableLabel");
    enableLabel->setGeometry(UnitsRect(kLabelX, kEnableY, kLabelWidth, kRowHeight));
    m_enable = new QCheckBox(TextKey("Enable"), this);
    m_enable->setObjectName("vlanEnableBox");
    m_enable->setGeometry(UnitsRect(kFieldX, kEnableY, 100, kRowHeight));
    m_enable->setChecked(shown.enabled);

    // The fields a model has stand one below the other; the others are hidden.
    int row = 0;
    for (const FieldName& name : kFieldNames)
    {
        // The array slot is the enum's value, the same index Field and Label use through at(), so
        // this table's order need not follow the enum.
        const size_t index = static_cast<size_t>(name.field);
        auto* label = RowLabel(QString::fromUtf8(VlanFieldLabel(m_apType, name.field)), this);
        label->setObjectName(QString(name.objectName) + "Label");
        auto* field = new CEditField(this);
        field->setObjectName(QString(name.objectName) + "Field");
        field->SetDigitsOnly(kIdentifierDigits);
        field->setText(QString::fromStdU16String(shown.Field(name.field)));
        m_labels[index] = label;
        m_fields[index] = field;
        if (!IsVlanFieldShown(m_apType, name.field))
        {
            label->hide();
            field->hide();
            continue;
        }
        // Only shown fields advance row, so nothing leaves a gap. For example, with the third
        // entry hidden, the fourth entry is the third shown row and lands at 44 + 2 * 24 = 92
        // units.
        const int y = kFirstFieldY + row++ * kRowPitch;
        label->setGeometry(UnitsRect(kLabelX, y, kLabelWidth, kRowHeight));
        field->setGeometry(UnitsRect(kFieldX, y, kFieldWidth, kRowHeight));
    }

    m_enable->setEnabled(IsVlanTabEditable(m_apType, m_workMode));
    // Called once by hand because clicked is connected only afterwards and setChecked does not
    // raise clicked; this sets the fields' initial enabled state.
    OnEnableClicked(shown.enabled);
    connect(m_enable, &QCheckBox::clicked, this, &CVlanDlg::OnEnableClicked);
    TranslateWindow(this);
}

vlan_tab_input CVlanDlg::Input() const
{
    vlan_tab_input input;
    input.enabled = m_enable->isChecked();
    for (size_t i = 0; i < m_fields.size(); ++i)
        input.fields[i] = m_fields[i]->text().toStdU16String();
    return input;
}

void CVlanDlg::FocusField(ValidationFocus focus)
{
    if (const std::optional<VlanField> field = VlanFieldOfFocus(focus))
    {
        Field(*field)->setFocus(Qt::OtherFocusReason);
        Field(*field)->selectAll();
    }
}

void CVlanDlg::OnEnableClicked(bool checked)
{
    const bool enabled = AreVlanFieldsEnabled(m_apType, m_workMode, checked);
    for (CEditField* field : m_fields)
        field->setEnabled(enabled);
}
