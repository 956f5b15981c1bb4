#include "pages/tab_controls.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "ui/edit_field.h"
#include "ui/skin_look.h"
#include "ui/static_text.h"
#include "ui/text_bridge.h"
#include "ui/translate_window.h"

CStaticText* AddTabLabel(QWidget* parent, const char* key, const char* objectName, const QRect& geometry)
{
    auto* label = new CStaticText(key, parent);
    label->setObjectName(objectName);
    label->SetTransparent(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

QComboBox* AddTabCombo(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setProperty(kNoTranslateProperty, true);
    combo->setFont(StaticFont());
    combo->setGeometry(geometry);
    return combo;
}

CEditField* AddTabField(QWidget* parent, const char* objectName, const QRect& geometry, int maxLength, bool digitsOnly)
{
    auto* field = new CEditField(parent);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    if (digitsOnly)
        field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    field->setGeometry(geometry);
    return field;
}

void FillCombo(QComboBox* combo, const choice_list& choices)
{
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const choice_item& item : choices.items)
        combo->addItem(item.translated ? LookupQText(item.text) : QString::fromStdString(item.text), item.code);
    combo->setCurrentIndex(choices.selected ? static_cast<int>(*choices.selected) : -1);
}

std::optional<int> ComboCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}
