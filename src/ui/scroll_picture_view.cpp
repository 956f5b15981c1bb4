/*
 * A scroll area that shows one picture at its natural size in a QLabel, which the user pans by
 * dragging with the left button. The label's mouse events go through eventFilter. It keeps the
 * press point and the scroll bar values, moves both bars against the mouse travel until the button
 * is released, and swaps the open and closed hand cursors to show the drag.
 */
#include "ui/scroll_picture_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

#include "ui/skin.h"
#include "ui/skin_look.h"

CScrollPictureView::CScrollPictureView(QWidget* parent) : QScrollArea(parent)
{
    m_picture = new QLabel;
    m_picture->setObjectName("scrollPicture");
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);
    setWidget(m_picture);
    // Not resizable, so the label keeps the picture's size and the bars scroll over it.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = viewport()->palette();
    // The area around a picture smaller than the view shows the skin's child background colour.
    colours.setColor(QPalette::Window, ToQColor(CSkin::Current().Look().ChildBkColor));
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(true);
}

bool CScrollPictureView::LoadPicture(const QString& path)
{
    QPixmap picture;
    // On failure the pixmap is set to null, so the label is cleared and shrinks to 0 by 0.
    if (!picture.load(path))
        picture = QPixmap();
    m_picture->setPixmap(picture);
    // The label is sized by hand because the area no longer resizes its widget.
    m_picture->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    m_picture->setCursor(picture.isNull() ? Qt::ArrowCursor : Qt::OpenHandCursor);
    return !picture.isNull();
}

bool CScrollPictureView::HasPicture() const
{
    return !m_picture->pixmap().isNull();
}

bool CScrollPictureView::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object are passed on untouched.
    if (watched != m_picture)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // Global positions are used because the label itself moves as the bars change, which would
        // shift its local coordinates during the drag.
        m_dragStart = mouse->globalPosition().toPoint();
        m_scrollStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        m_picture->setCursor(Qt::ClosedHandCursor);
        // Returning true consumes the press, so the label does nothing else with it.
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging)
        {
            const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_dragStart;
            // Subtracting the travel makes the picture follow the mouse: dragging 30 pixels right
            // from a horizontal value of 100 sets it to 70.
            horizontalScrollBar()->setValue(m_scrollStart.x() - moved.x());
            verticalScrollBar()->setValue(m_scrollStart.y() - moved.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging)
        {
            m_dragging = false;
            m_picture->setCursor(Qt::OpenHandCursor);
            return true;
        }
        break;
    default:
        break;
    }
    // Other buttons and any move or release outside a drag carry on to the default handling.
    return QScrollArea::eventFilter(watched, event);
}
