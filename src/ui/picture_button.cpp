/*
 * A skinned button that draws a normal or a down skin picture, or a rounded frame when it has no
 * picture, then its elided text and a dotted focus rectangle. The constructor reads fonts and
 * colours from the current skin once, so a later skin change does not reach a button that already
 * exists. The enter, leave and focus handlers only set flags and call update, and paintEvent
 * redraws the whole button from those flags and the pictures.
 */
#include "ui/picture_button.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>

#include "ui/skin.h"
#include "ui/skin_look.h"

CPictureButton::CPictureButton(QWidget* parent, Role role) : QAbstractButton(parent)
{
    // Colours are read from the skin only here; SetTextColor is the only later way to change one
    // of them.
    const CSettings& look = CSkin::Current().Look();
    const bool menu = role == Role::MenuButton;
    setFont(menu ? MenuButtonFont() : ButtonFont());
    m_textColor = ToQColor(menu ? look.ButtonMenuFontColor : look.ButtonFontColor);
    m_downTextColor = ToQColor(look.TextDownColor);
    m_lineColor = ToQColor(look.LineColor);
    // Tab focus only: a click does not give the button focus, so mouse use never brings up the
    // dotted rectangle.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void CPictureButton::SetPictures(const QPixmap& normal, const QPixmap& down)
{
    m_normal = normal;
    m_down = down;
    update();
}

void CPictureButton::SetPictureFiles(std::string_view normal, std::string_view down)
{
    // An empty name gives a null pixmap without a lookup, so a button can have a normal picture
    // and no down picture.
    SetPictures(normal.empty() ? QPixmap() : SkinPicture(normal), down.empty() ? QPixmap() : SkinPicture(down));
}

void CPictureButton::SetSelected(bool selected)
{
    // An unchanged state returns early and costs no repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void CPictureButton::SetTextColor(const QColor& colour)
{
    m_textColor = colour;
    update();
}

QSize CPictureButton::sizeHint() const
{
    // With a picture the button asks for the picture's size. Otherwise it asks for the text width
    // plus 24 and the line height plus 12: a 40-pixel text in a 15-pixel-high font gives 64 by 27.
    if (!m_normal.isNull())
        return m_normal.size();
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 12};
}

void CPictureButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CPictureButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CPictureButton::focusInEvent(QFocusEvent* event)
{
    // Only Tab and Backtab set the flag, so focus given by code or by a click draws no focus
    // rectangle.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void CPictureButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void CPictureButton::DrawPlainFrame(QPainter& painter, bool down) const
{
    // The half-pixel inset puts the 1-pixel antialiased outline on whole pixels inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = down ? m_downTextColor.lighter(190) : QColor(Qt::white);
    if (down)
        fill.setAlpha(60);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(down ? m_downTextColor : m_lineColor.darker(115));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 3, 3);
}

void CPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Pressed, selected and checked buttons all draw the same down state.
    const bool down = isDown() || m_selected || isChecked();
    // Without a down picture a down button keeps its normal picture, and only the text colour
    // shows that it is down.
    const QPixmap& picture = down && !m_down.isNull() ? m_down : m_normal;
    if (picture.isNull())
        DrawPlainFrame(painter, down);
    else
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture);
    }
    // The hover tint is laid over a picture and over a plain frame alike, but never over a down or
    // a disabled button.
    if (m_hover && isEnabled() && !down)
        painter.fillRect(rect(), m_hoverTint);

    if (!text().isEmpty())
    {
        QColor colour = down ? m_downTextColor : m_textColor;
        if (!isEnabled())
            colour.setAlpha(110);
        painter.setPen(colour);
        painter.setFont(font());
        // This leaves a 4-pixel margin on each side; text wider than the rest is cut with an
        // ellipsis on the right.
        const QRect area = rect().adjusted(4, 0, -4, 0);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
    if (hasFocus() && m_keyboardFocus)
    {
        QPen pen(m_downTextColor, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Right and bottom shrink by 3 and not 2 because drawRect's outline reaches one pixel past
        // the rectangle, so the dots sit 2 pixels in from every edge.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
