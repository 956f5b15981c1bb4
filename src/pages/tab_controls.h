// The controls of the wireless tab and its security panels, made and filled one way: labels by
// language key, lists filled from the core's choices, fields with their limits.
#pragma once

#include <optional>

#include <QRect>

#include "requests/choice_list.h"
#include "ui/skin_look.h"

class CEditField;
class CStaticText;
class QButtonGroup;
class QComboBox;
class QRadioButton;
class QWidget;

// The columns and rows of the tab in dialog units. The panels lie at kTabLabelX, so their controls
// line up with the tab's.
constexpr int kTabLabelX = 4;
constexpr int kTabLabelWidth = 52;
constexpr int kTabFieldX = 58;
constexpr int kTabRightLabelX = 124;
constexpr int kTabRightFieldX = 180;
constexpr int kTabRightFieldWidth = 76;
constexpr int kTabRight = kTabRightFieldX + kTabRightFieldWidth;
constexpr int kTabRowHeight = 13;
// Columns of a panel that sits at the tab's label column (the security modes' panels).
constexpr int kPanelFieldX = kTabFieldX - kTabLabelX;
constexpr int kPanelRightLabelX = kTabRightLabelX - kTabLabelX;
constexpr int kPanelRightFieldX = kTabRightFieldX - kTabLabelX;
constexpr int kTabRowPitch = 17;

// A transparent label whose text is the language key (the tab's translation replaces it).
CStaticText* AddTabLabel(QWidget* parent, const char* key, const char* objectName, const QRect& geometry);

// A list that the window translation leaves alone: its items are filled from choices.
QComboBox* AddTabCombo(QWidget* parent, const char* objectName, const QRect& geometry);

// A field of at most maxLength characters; digitsOnly refuses anything but 0 to 9.
CEditField* AddTabField(QWidget* parent, const char* objectName, const QRect& geometry, int maxLength,
                        bool digitsOnly = false);

// The list's items (translated where the choice says so, each with its code as item data) and its
// selection, without a signal of the change.
void FillCombo(QComboBox* combo, const choice_list& choices);

// The code of the selected item; nothing when none is selected.
std::optional<int> ComboCode(const QComboBox* combo);

// The three cipher choices of a pre-shared key in a row from x at y: AES, TKIP and TKIP&AES, one
// group, the cipher's code (0, 1, 2) as each button's id.
struct cipher_buttons
{
    QButtonGroup* group;
    QRadioButton* aes;
    QRadioButton* tkip;
    QRadioButton* tkipAndAes;
};
cipher_buttons AddCipherButtons(QWidget* parent, int x, int y);
// Checks the cipher's button; none without a cipher.
void ShowCipher(const cipher_buttons& buttons, std::optional<int> cipher);
// The checked button's cipher; nothing when none is checked.
std::optional<int> CheckedCipher(const cipher_buttons& buttons);
