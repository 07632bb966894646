#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSize>

namespace holdara::views {

// Sizes shared by the panels, the widgets and the programs that place them,
// in device-independent pixels before the type scale and the font scale.
namespace PanelColumns {
inline constexpr int symbol = 72;
inline constexpr int quantity = 44;
inline constexpr int value = 72;
inline constexpr int change = 58;
// The least gap between the symbol and quantity pair and the value and change pair.
inline constexpr int gap = 8;
// The four columns side by side, without the gap.
inline constexpr int together = symbol + quantity + value + change;
}  // namespace PanelColumns

inline constexpr QSize panelDefaultSize{360, 460};
inline constexpr QSize panelMinimumSize{280, 220};
// The margin around a panel's or a widget's content.
inline constexpr int contentInset = 14;
inline constexpr int panelCornerRadius = 14;
inline constexpr int widgetCornerRadius = 16;
inline constexpr QSize mediumWidgetSize{329, 155};
inline constexpr QSize largeWidgetSize{329, 345};

// The same sizes for QML.
class Metrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int symbolColumn MEMBER symbolColumn CONSTANT)
    Q_PROPERTY(int quantityColumn MEMBER quantityColumn CONSTANT)
    Q_PROPERTY(int valueColumn MEMBER valueColumn CONSTANT)
    Q_PROPERTY(int changeColumn MEMBER changeColumn CONSTANT)
    Q_PROPERTY(int columnGap MEMBER columnGap CONSTANT)
    Q_PROPERTY(int columnsTogether MEMBER columnsTogether CONSTANT)
    Q_PROPERTY(QSize panelDefaultSize MEMBER panelDefault CONSTANT)
    Q_PROPERTY(QSize panelMinimumSize MEMBER panelMinimum CONSTANT)
    Q_PROPERTY(int contentInset MEMBER inset CONSTANT)
    Q_PROPERTY(int panelCornerRadius MEMBER panelRadius CONSTANT)
    Q_PROPERTY(int widgetCornerRadius MEMBER widgetRadius CONSTANT)
    Q_PROPERTY(QSize mediumWidgetSize MEMBER mediumWidget CONSTANT)

public:
    using QObject::QObject;

private:
    int symbolColumn = PanelColumns::symbol;
    int quantityColumn = PanelColumns::quantity;
    int valueColumn = PanelColumns::value;
    int changeColumn = PanelColumns::change;
    int columnGap = PanelColumns::gap;
    int columnsTogether = PanelColumns::together;
    QSize panelDefault = panelDefaultSize;
    QSize panelMinimum = panelMinimumSize;
    int inset = contentInset;
    int panelRadius = panelCornerRadius;
    int widgetRadius = widgetCornerRadius;
    QSize mediumWidget = mediumWidgetSize;
};

}  // namespace holdara::views
