// The VLAN tab of the configuration dialog: the enable box and the identifier fields of the device's
// model, shown from the dialog's copy of its record. Which fields show, their labels, whether the
// device may change them and the checks are the core's (vlan_settings); the tab moves the values.
#pragma once

#include <array>

#include "pages/config_tab_dlg.h"
#include "protocol/config_info.h"
#include "requests/vlan_settings.h"

class CEditField;
class CStaticText;
class QCheckBox;

class CVlanDlg : public CConfigTabDlg
{
    Q_OBJECT

public:
    CVlanDlg(const ap_info_stu& record, QWidget* parent);

    vlan_tab_input Input() const;
    void FocusField(ValidationFocus focus) override;

    QCheckBox* EnableBox() const { return m_enable; }
    CEditField* Field(VlanField field) const { return m_fields.at(static_cast<size_t>(field)); }
    CStaticText* Label(VlanField field) const { return m_labels.at(static_cast<size_t>(field)); }

private:
    void OnEnableClicked(bool checked);

    int m_apType = 0;
    int m_workMode = 0;
    QCheckBox* m_enable = nullptr;
    std::array<CEditField*, kVlanFieldCount> m_fields{};
    std::array<CStaticText*, kVlanFieldCount> m_labels{};
};
