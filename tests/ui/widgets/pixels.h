// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <functional>

// Helpers for reading widgets back pixel by pixel.
namespace pixels {

// Every role a widget might paint with gets its own colour, so a pixel names its role.
inline const QColor window{200, 200, 100};
inline const QColor windowText{200, 0, 0};
inline const QColor light{250, 250, 250};
inline const QColor midlight{180, 180, 180};
inline const QColor mid{100, 100, 100};
inline const QColor dark{60, 60, 60};
inline const QColor shadow{20, 20, 20};
inline const QColor button{150, 200, 250};
inline const QColor buttonText{0, 0, 255};
inline const QColor base{255, 255, 255};
inline const QColor text{0, 0, 0};
inline const QColor highlight{0, 0, 200};

inline QPalette rolePalette()
{
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, window},
        {QPalette::WindowText, windowText},
        {QPalette::Light, light},
        {QPalette::Midlight, midlight},
        {QPalette::Mid, mid},
        {QPalette::Dark, dark},
        {QPalette::Shadow, shadow},
        {QPalette::Button, button},
        {QPalette::ButtonText, buttonText},
        {QPalette::Base, base},
        {QPalette::Text, text},
        {QPalette::Highlight, highlight},
    };
    for (const auto &[role, colour] : roles)
        palette.setColor(role, colour);
    return palette;
}

inline QImage snapshot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The smallest rectangle holding every pixel of `within` that matches.
inline QRect boundsWhere(const QImage &image, const QRect &within, const std::function<bool(QColor)> &matches)
{
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (matches(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Ink: whatever differs from the background colour.
inline QRect inkBounds(const QImage &image, const QRect &within, const QColor &background)
{
    return boundsWhere(image, within, [&](QColor c) { return c != background; });
}

// Where two snapshots of the same size differ.
inline QRect differenceBounds(const QImage &a, const QImage &b)
{
    QRect bounds;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int count(const QImage &image, const QRect &within, const QColor &colour)
{
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace pixels
