/*
 * Shows one picture file. A file with more than one frame plays through a QMovie that runs only
 * while the widget is visible; any other file loads as a still pixmap. paintEvent draws whichever
 * one is current, either stretched or centred and never enlarged, and fills the widget with the
 * fallback colour when there is nothing to draw.
 */
#include "ui/picture_view.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>

#include "ui/skin.h"

CPictureView::CPictureView(QWidget* parent) : QWidget(parent) {}

CPictureView::~CPictureView() = default;

bool CPictureView::LoadSkinPicture(std::string_view file)
{
    return LoadPicture(QString::fromStdString(CSkin::Current().PicturePath(file)));
}

bool CPictureView::LoadPicture(const QString& path)
{
    // Both members are cleared first, so a failed load leaves the view empty rather than on the
    // old picture.
    m_movie.reset();
    m_picture = QPixmap();
    if (QFileInfo::exists(path))
    {
        auto movie = std::make_unique<QMovie>(path);
        // A single-frame file goes down the pixmap path, so HasPicture then depends on whether
        // that still loaded.
        if (movie->isValid() && movie->frameCount() > 1)
        {
            m_movie = std::move(movie);
            // Each new frame only schedules a repaint; paintEvent pulls the current frame itself.
            connect(m_movie.get(), &QMovie::frameChanged, this, [this] { update(); });
            // A hidden view leaves the movie stopped; showEvent starts it.
            if (isVisible())
                m_movie->start();
        }
        else
            m_picture.load(path);
    }
    update();
    return HasPicture();
}

void CPictureView::SetPicture(const QPixmap& picture)
{
    m_movie.reset();
    m_picture = picture;
    update();
}

bool CPictureView::HasPicture() const
{
    return m_movie != nullptr || !m_picture.isNull();
}

void CPictureView::SetStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void CPictureView::SetFallbackColor(const QColor& colour)
{
    m_fallback = colour;
    update();
}

QPixmap CPictureView::CurrentFrame() const
{
    return m_movie ? m_movie->currentPixmap() : m_picture;
}

void CPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap frame = CurrentFrame();
    if (frame.isNull())
    {
        // An invalid fallback colour leaves the area unpainted.
        if (m_fallback.isValid())
            painter.fillRect(rect(), m_fallback);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch)
        painter.drawPixmap(rect(), frame);
    else
    {
        // The frame is fitted inside the view with its aspect kept, and boundedTo stops it from
        // growing. A 100x50 picture in a 400x400 view stays 100x50 and is centred; in a 50x50 view
        // it becomes 50x25.
        QRect target(QPoint(0, 0), frame.size().scaled(size(), Qt::KeepAspectRatio).boundedTo(frame.size()));
        target.moveCenter(rect().center());
        painter.drawPixmap(target, frame);
    }
}

void CPictureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_movie)
        m_movie->start();
}

void CPictureView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_movie)
        m_movie->stop();
}
