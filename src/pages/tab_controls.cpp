/*
 * Helper functions that create the tab's labels, lists, fields and cipher radio buttons, each
 * giving the new widget its object name and geometry. FillCombo and ComboCode work as a pair: each
 * item carries its choice code as item data, and ComboCode reads that code back for the current
 * index. AddCipherButtons puts three radios into one button group with ids 0 to 2. ShowCipher and
 * CheckedCipher use those ids to set and read the cipher.
 */
#include "pages/tab_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "support/language.h"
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
    // The property keeps the window translation off this list, because its texts come from the
    // choices.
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
    // The pattern also accepts an empty string, so an empty field passes. The validator is
    // parented to the field and is deleted with it.
    if (digitsOnly)
        field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), field));
    field->setGeometry(geometry);
    return field;
}

void FillCombo(QComboBox* combo, const choice_list& choices)
{
    // Suppresses the change signals from clear, addItem and setCurrentIndex until quiet goes out
    // of scope.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const choice_item& item : choices.items)
        combo->addItem(item.translated ? LookupQText(item.text) : QString::fromStdString(item.text), item.code);
    // With no selection the index is -1, leaving no current item; ComboCode then returns nullopt.
    combo->setCurrentIndex(choices.selected ? static_cast<int>(*choices.selected) : -1);
}

std::optional<int> ComboCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return std::nullopt;
    // Returns the code stored by FillCombo, not the row index.
    return combo->currentData().toInt();
}

cipher_buttons AddCipherButtons(QWidget* parent, int x, int y)
{
    struct button
    {
        const char* caption;
        const char* name;
        int x;
        int width;
    };
    // The doubled ampersand shows as a single "&", because Qt treats a single one as a mnemonic
    // marker.
    const button buttons[] = {{TextKey("AES"), "aesButton", x, 34},
                              {TextKey("TKIP"), "tkipButton", x + 36, 36},
                              {TextKey("TKIP&&AES"), "tkipAndAesButton", x + 74, 60}};
    cipher_buttons made{new QButtonGroup(parent), nullptr, nullptr, nullptr};
    QRadioButton** members[] = {&made.aes, &made.tkip, &made.tkipAndAes};
    for (int cipher = 0; cipher < 3; ++cipher)
    {
        auto* radio = new QRadioButton(buttons[cipher].caption, parent);
        radio->setObjectName(buttons[cipher].name);
        radio->setProperty(kNoTranslateProperty, true);
        radio->setFont(StaticFont());
        radio->setGeometry(UnitsRect(buttons[cipher].x, y, buttons[cipher].width, kTabRowHeight));
        // The loop index becomes the button id, so the cipher code and the id are the same number.
        made.group->addButton(radio, cipher);
        *members[cipher] = radio;
    }
    return made;
}

void ShowCipher(const cipher_buttons& buttons, std::optional<int> cipher)
{
    // An exclusive group will not let the checked button be unchecked. Exclusivity is therefore
    // turned off, so every button can be cleared when cipher is empty or matches no id, and then
    // turned back on.
    buttons.group->setExclusive(false);
    for (QAbstractButton* button : buttons.group->buttons())
        button->setChecked(cipher && buttons.group->id(button) == *cipher);
    buttons.group->setExclusive(true);
}

std::optional<int> CheckedCipher(const cipher_buttons& buttons)
{
    const int checked = buttons.group->checkedId();
    // checkedId gives -1 when no button is checked, which maps to nullopt.
    return checked >= 0 ? std::optional<int>(checked) : std::nullopt;
}
