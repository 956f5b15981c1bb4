/*
 * Turns the current skin's settings into Qt values: colours, fonts sized and weighted from
 * Setting.ini figures, and pictures from the Skin folder, with white made transparent or a strip
 * cut into single images. Each helper reads the skin when it is called, so anything made before
 * Fill gets the default look.
 */
#include "ui/skin_look.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QBitmap>
#include <QFileInfo>

#include "support/language.h"
#include "support/log.h"
#include "ui/skin.h"

namespace
{

const CSettings& Look()
{
    return CSkin::Current().Look();
}

} // namespace

QColor ToQColor(ColorRef colour)
{
    // Only the red, green and blue parts are used, so the colour is always opaque.
    return QColor(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
}

QFont SkinFont(int height, int weight)
{
    const std::string& face = Look().FontName;
    // An empty face name falls back to "Sans Serif". Height 21 becomes 18 layout pixels and then a
    // 16-pixel em, and no font is smaller than 6 pixels.
    QFont font(face.empty() ? QString("Sans Serif") : QString::fromStdString(face));
    // Setting.ini's heights are cell heights (ascent plus descent); the glyphs' em is about 1/1.15 of it.
    font.setPixelSize(std::max(6, static_cast<int>(std::lround(FromLayoutPixels(height) / 1.15))));
    // Setting.ini writes weights on the 0..1000 scale, where 0 means "don't care".
    const int clamped = weight <= 0 ? int(QFont::Normal) : std::clamp(weight, 100, 900);
    // A weight of 50 becomes 100 and 1200 becomes 900, which keeps it within Qt's 100 to 900
    // weight scale.
    font.setWeight(QFont::Weight(clamped));
    return font;
}

QFont ButtonFont()
{
    return SkinFont(Look().ButtonFontHeight, Look().ButtonFontWeight);
}

QFont MenuButtonFont()
{
    return SkinFont(Look().ButtonMenuFontHeight, Look().ButtonMenuFontWeight);
}

QFont StaticFont()
{
    return SkinFont(Look().StaticFontHeight, Look().StaticFontWeight);
}

QFont GridFont()
{
    return SkinFont(Look().GridFont.height, Look().GridFont.weight);
}

QFont GridTitleFont()
{
    return SkinFont(Look().GridTitleFont.height, Look().GridTitleFont.weight);
}

QPixmap SkinPicture(std::string_view file)
{
    const QString path = QString::fromStdString(CSkin::Current().PicturePath(file));
    QPixmap picture;
    // A file that is missing and a file that will not load both log the same line and return a
    // null pixmap.
    if (!QFileInfo::exists(path) || !picture.load(path))
    {
        LOG_INFO("skin picture missing: %s", path.toLocal8Bit().constData());
        return {};
    }
    return picture;
}

QPixmap SkinPictureWhiteTransparent(std::string_view file)
{
    QPixmap picture = SkinPicture(file);
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::white, Qt::MaskInColor));
    return picture;
}

QPixmap SkinStripImage(std::string_view file, int index, int width, int height)
{
    const QPixmap strip = SkinPictureWhiteTransparent(file);
    // Image 2 of 16-pixel-wide images needs a strip at least 48 pixels wide; a strip that is too
    // small gives a null pixmap rather than part of an image.
    if (strip.isNull() || index < 0 || (index + 1) * width > strip.width() || height > strip.height())
        return {};
    return strip.copy(index * width, 0, width, height);
}

std::string_view SkinFileForLanguage(std::string_view chineseFile, std::string_view otherFile)
{
    return GetCurrentLcid() == kLcidChineseSimplified ? chineseFile : otherFile;
}
