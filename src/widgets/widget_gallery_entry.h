#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QSize>

#include "views/broker_presentation.h"
#include "widgets/widget_catalog.h"

namespace holdara::widgets {

// One widget in one family as the gallery previews it: its sample holdings
// at the family's size, with the button that places it.
class WidgetPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The gallery makes its previews")
    Q_PROPERTY(holdara::widgets::WidgetFamilies::WidgetFamily family READ family CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QSize size READ size CONSTANT)
    Q_PROPERTY(int maxRows READ maxRows CONSTANT)
    Q_PROPERTY(holdara::views::BrokerPresentation* presentation READ presentation CONSTANT)

public:
    WidgetPreview(const WidgetConfiguration& configuration, WidgetFamily family,
                  QObject* parent = nullptr);

    WidgetFamily family() const { return family_; }
    QString title() const;
    QSize size() const;
    int maxRows() const;
    views::BrokerPresentation* presentation() { return &presentation_; }

private:
    WidgetFamily family_;
    views::BrokerPresentation presentation_;
};

// One widget the gallery offers: its name, description and a preview per family.
class WidgetGalleryEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The gallery makes its entries")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QList<QObject*> previews READ previews CONSTANT)

public:
    explicit WidgetGalleryEntry(const WidgetConfiguration& configuration,
                                QObject* parent = nullptr);

    const QString& kind() const { return configuration_.kind; }
    const QString& displayName() const { return configuration_.displayName; }
    const QString& description() const { return configuration_.description; }
    QList<QObject*> previews() const { return previews_; }

    // Every widget of the catalog, in its order, owned by `parent`.
    static QList<QObject*> all(QObject* parent);

private:
    WidgetConfiguration configuration_;
    QList<QObject*> previews_;
};

}  // namespace holdara::widgets
