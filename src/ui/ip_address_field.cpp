/*
 * Edits an IPv4 address as four borderless line edits placed side by side over a painted rounded
 * frame with dots between them. An event filter on each box handles moves between boxes, separator
 * keys and pasting a whole address. Edits clamp to 255 and jump to the next box after three
 * digits. Text and SetText convert between the boxes and a dotted string, dropping leading zeros.
 * The frame's colour follows focus and the enabled state, so changes in either trigger repaints.
 */
#include "ui/ip_address_field.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "ui/skin.h"
#include "ui/skin_look.h"
#include "ui/translate_window.h"

namespace
{

constexpr int kMaxPart = 255;
constexpr int kPartDigits = 3;

} // namespace

CIpAddressField::CIpAddressField(QWidget* parent) : QWidget(parent)
{
    setProperty(kNoTranslateProperty, true);
    const CSettings& look = CSkin::Current().Look();
    // One validator, shared by all four boxes, allows zero to three digits.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        auto* part = new QLineEdit(this);
        part->setObjectName(QString("part%1").arg(i));
        part->setProperty(kNoTranslateProperty, true);
        part->setFrame(false);
        part->setAlignment(Qt::AlignCenter);
        part->setFont(StaticFont());
        part->setValidator(digits);
        part->setMaxLength(kPartDigits);
        part->setStyleSheet(QString("QLineEdit { background: transparent; color: %1; border: none; padding: 0; }")
                                .arg(ToQColor(look.StaticFontTextColor).name()));
        // Tab moves between fields, not between the boxes of one field.
        if (i > 0)
            part->setFocusPolicy(Qt::ClickFocus);
        // Installed so eventFilter sees each box's keys and focus changes.
        part->installEventFilter(this);
        const int index = static_cast<int>(i);
        connect(part, &QLineEdit::textEdited, this, [this, index] { OnPartEdited(index); });
        m_parts[i] = part;
    }
    // Focus given to the field goes to the first box.
    setFocusProxy(m_parts[0]);
    // Arranged now and again on every resize; the std::max guards cover a field with no size yet.
    Arrange();
}

QString CIpAddressField::Text() const
{
    QStringList parts;
    bool any = false;
    for (const QLineEdit* part : m_parts)
    {
        const QString text = part->text();
        any = any || !text.isEmpty();
        // "010" reads as 10: the box shows a number, not a text.
        parts << (text.isEmpty() ? QString() : QString::number(text.toInt()));
    }
    // Empty boxes leave gaps between the dots. For example, boxes 10, empty, 5, empty give
    // "10..5.", while four empty boxes give an empty string.
    return any ? parts.join('.') : QString();
}

void CIpAddressField::SetText(const QString& text)
{
    const QStringList parts = text.split('.');
    // Valid only with exactly four parts, each a number of at most three characters from 0 to 255.
    // Anything else, such as "1.2.3", clears all four boxes.
    bool valid = parts.size() == 4;
    for (const QString& part : parts)
    {
        bool number = false;
        const int value = part.toInt(&number);
        valid = valid && number && part.size() <= kPartDigits && value >= 0 && value <= kMaxPart;
    }
    for (size_t i = 0; i < m_parts.size(); ++i)
        m_parts[i]->setText(valid ? QString::number(parts[static_cast<int>(i)].toInt()) : QString());
}

void CIpAddressField::Clear()
{
    for (QLineEdit* part : m_parts)
        part->clear();
}

int CIpAddressField::IndexOf(QObject* part) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i] == part)
            return static_cast<int>(i);
    // Returns -1 for objects other than the four boxes, so the filter passes their events on.
    return -1;
}

void CIpAddressField::FocusPart(int index, bool selectAll)
{
    // An index out of range is ignored, so moving past the last box or before the first does
    // nothing.
    if (index < 0 || index >= static_cast<int>(m_parts.size()))
        return;
    QLineEdit* part = m_parts[static_cast<size_t>(index)];
    part->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        part->selectAll();
    else
        part->setCursorPosition(static_cast<int>(part->text().size()));
}

void CIpAddressField::OnPartEdited(int index)
{
    QLineEdit* part = m_parts[static_cast<size_t>(index)];
    // A number above 255 becomes 255, as typed over in place.
    if (part->text().toInt() > kMaxPart)
        part->setText(QString::number(kMaxPart));
    // Jumps only when the third digit was typed at the end, so editing a middle digit stays in the
    // box.
    if (part->text().size() == kPartDigits && part->cursorPosition() == kPartDigits)
        FocusPart(index + 1, true);
    emit TextEdited();
}

bool CIpAddressField::eventFilter(QObject* watched, QEvent* event)
{
    const int index = IndexOf(watched);
    // Focus changes repaint the frame, whose colour depends on focus.
    if (index >= 0 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(); // the frame shows where the focus is
    if (index < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* part = m_parts[static_cast<size_t>(index)];
    // A whole address pasted into any box fills the field.
    if (key->matches(QKeySequence::Paste))
    {
        const QString pasted = QGuiApplication::clipboard()->text().trimmed();
        // Text without exactly three dots is pasted into the box as usual, subject to the
        // validator.
        if (pasted.count('.') != 3)
            return QWidget::eventFilter(watched, event);
        SetText(pasted);
        // After a paste the cursor goes to the end of the last box.
        FocusPart(static_cast<int>(m_parts.size()) - 1, false);
        emit TextEdited();
        return true;
    }
    // Both flags need no selection, so these keys act on a selection before moving between boxes.
    const bool atStart = part->cursorPosition() == 0 && !part->hasSelectedText();
    const bool atEnd = part->cursorPosition() == part->text().size() && !part->hasSelectedText();
    switch (key->key())
    {
    case Qt::Key_Period:
    case Qt::Key_Space:
        // Period and Space are always consumed, and they move on only from a box that has text.
        if (!part->text().isEmpty())
            FocusPart(index + 1, true);
        return true;
    case Qt::Key_Backspace:
        if (atStart && index > 0)
        {
            // Backspace at the start of a box moves to the end of the previous box without
            // deleting anything.
            FocusPart(index - 1, false);
            return true;
        }
        break;
    case Qt::Key_Left:
        if (atStart && index > 0)
        {
            FocusPart(index - 1, false);
            return true;
        }
        break;
    case Qt::Key_Right:
        if (atEnd && index + 1 < static_cast<int>(m_parts.size()))
        {
            FocusPart(index + 1, false);
            // Moves the cursor to the start of the next box, instead of the end where FocusPart
            // put it.
            m_parts[static_cast<size_t>(index + 1)]->setCursorPosition(0);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CIpAddressField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void CIpAddressField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The fill depends on the enabled state, so it must repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CIpAddressField::Arrange()
{
    // Four equal boxes, with room for a dot between two of them.
    const int dot = std::max(4, fontMetrics().horizontalAdvance('.') + 2);
    const int inner = width() - 2 - 3 * dot;
    const int box = std::max(1, inner / 4);
    int x = 1 + (inner - 4 * box) / 2;
    for (QLineEdit* part : m_parts)
    {
        part->setGeometry(x, 1, box, std::max(1, height() - 2));
        x += box + dot;
    }
}

void CIpAddressField::paintEvent(QPaintEvent* /*event*/)
{
    const CSettings& look = CSkin::Current().Look();
    QPainter painter(this);
    // The frame shows focus when any of the boxes has it.
    const bool focused = std::any_of(m_parts.begin(), m_parts.end(), [](QLineEdit* part) { return part->hasFocus(); });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(focused ? ToQColor(look.TextDownColor) : ToQColor(look.LineColor).darker(112));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : ToQColor(look.LineColor).lighter(110));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(ToQColor(isEnabled() ? look.StaticFontTextColor : look.StaticTextNumberColor));
    painter.setFont(StaticFont());
    for (size_t i = 0; i + 1 < m_parts.size(); ++i)
    {
        const QRect left = m_parts[i]->geometry();
        // Each dot is centred in the gap between a box and the next.
        const QRect between(left.right() + 1, 0, m_parts[i + 1]->geometry().left() - left.right() - 1, height());
        painter.drawText(between, Qt::AlignCenter, ".");
    }
}
