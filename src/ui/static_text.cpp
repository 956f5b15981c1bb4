/*
 * A skinned label with the static font, a text colour chosen by its style, and the skin's static
 * background, which it paints unless it is made transparent.
 */
#include "ui/static_text.h"

#include "ui/skin.h"
#include "ui/skin_look.h"

CStaticText::CStaticText(const QString& text, QWidget* parent, Style style) : QLabel(text, parent)
{
    setFont(StaticFont());
    setAutoFillBackground(true);
    SetStyle(style);
}

void CStaticText::SetStyle(Style style)
{
    const CSettings& look = CSkin::Current().Look();
    ColorRef text = look.StaticFontTextColor;
    // Any style other than Number or Expert keeps the plain static text colour.
    if (style == Style::Number)
        text = look.StaticTextNumberColor;
    else if (style == Style::Expert)
        text = look.ExpertTextColor;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ToQColor(text));
    colours.setColor(QPalette::Window, ToQColor(look.StaticFontBkColor));
    setPalette(colours);
}

void CStaticText::SetTransparent(bool transparent)
{
    // The palette's Window colour stays set, so turning transparency off brings the skin
    // background back.
    setAutoFillBackground(!transparent);
}
