#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

namespace holdara::views {

// The colours the views draw their texts in, chosen over the desktop's
// palette: every text reads at 4.5:1 or more on the light and the dark window
// colour, and on the faint tint that cards lay over it. Theme reads them.
class ThemeColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How strongly secondary texts and card tints take the text colour.
    static constexpr double secondaryStrength = 0.75;
    static constexpr double cardTintStrength = 0.07;
    static constexpr double minimumTextContrast = 4.5;

    using QObject::QObject;

    Q_INVOKABLE bool isDark(const QColor& window) const;
    Q_INVOKABLE QColor green(bool dark) const;
    Q_INVOKABLE QColor red(bool dark) const;
    // The text colour, lighter in weight: captions, quantities, column titles.
    Q_INVOKABLE QColor secondaryText(const QColor& windowText) const;
    // A card's fill, laid over the window colour.
    Q_INVOKABLE QColor cardTint(const QColor& windowText) const;

    // The contrast ratio (1 to 21) of a text over an opaque background; a
    // translucent text or tint is blended over what lies under it first.
    static double contrast(const QColor& text, const QColor& background);
    static QColor over(const QColor& top, const QColor& bottom);
};

}  // namespace holdara::views
