/*
 * Saves widget screenshots as PNG files in the directory named by FIELDMATE_ARTIFACT_DIR, creating
 * that directory when needed. When the variable is unset, nothing is written and an empty path is
 * returned.
 */
#include "support/gui_test_support.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace
{

QString ArtifactPath(const QString& name)
{
    const QString directory = qEnvironmentVariable("FIELDMATE_ARTIFACT_DIR");
    if (directory.isEmpty())
        return {};
    QDir().mkpath(directory);
    return directory + "/" + name + ".png";
}

} // namespace

QString SaveScreenshot(QWidget* widget, const QString& name)
{
    const QString path = ArtifactPath(name);
    if (!path.isEmpty())
        widget->grab().save(path);
    return path;
}

QString SaveScreenshotWith(QWidget* window, QWidget* over, const QString& name)
{
    const QString path = ArtifactPath(name);
    if (path.isEmpty())
        return path;
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    // Mapping through global coordinates places the dialog correctly even when over is not a child
    // of window.
    painter.drawPixmap(window->mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->grab());
    painter.end();
    picture.save(path);
    return path;
}
