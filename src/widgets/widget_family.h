#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QSize>
#include <QString>
#include <optional>

namespace holdara::widgets {

namespace WidgetFamilies {
Q_NAMESPACE
QML_NAMED_ELEMENT(WidgetFamily)

// The sizes a widget comes in.
enum class WidgetFamily { Medium, Large };
Q_ENUM_NS(WidgetFamily)
}  // namespace WidgetFamilies

using WidgetFamily = WidgetFamilies::WidgetFamily;

// The other size: what a widget's menu offers to change to.
WidgetFamily otherFamily(WidgetFamily family);

// The family's size, as views/view_metrics.h gives it.
QSize familySize(WidgetFamily family);
// The most position rows a widget of the family shows: 8 large, 4 medium.
int familyRowLimit(WidgetFamily family);
// "medium" or "large": the family's name in settings and on the command line.
QString familyName(WidgetFamily family);
std::optional<WidgetFamily> familyFromName(const QString& name);
// The visible title of a family, as the widget menu and the gallery show it.
QString familyTitle(WidgetFamily family);

// A placed widget's family as its window shows it, with the other family its
// menu offers; the host changes it, the window follows.
class WidgetFamilyChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The widget host makes one per placed widget")
    Q_PROPERTY(int maxRows READ maxRows NOTIFY changed)
    Q_PROPERTY(holdara::widgets::WidgetFamilies::WidgetFamily other READ other NOTIFY changed)
    Q_PROPERTY(QString otherTitle READ otherTitle NOTIFY changed)

public:
    explicit WidgetFamilyChoice(WidgetFamily family, QObject* parent = nullptr)
        : QObject(parent), family_(family) {}

    WidgetFamily family() const { return family_; }
    void set(WidgetFamily family);
    int maxRows() const { return familyRowLimit(family_); }
    WidgetFamily other() const { return otherFamily(family_); }
    QString otherTitle() const { return familyTitle(other()); }

Q_SIGNALS:
    void changed();

private:
    WidgetFamily family_;
};

}  // namespace holdara::widgets
