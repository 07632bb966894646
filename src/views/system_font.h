#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>

namespace holdara::views {

// The desktop's general font as the platform theme reports it: the base of
// Theme's type scale, followed when the desktop changes it.
class SystemFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double pixelSize READ pixelSize NOTIFY changed)

public:
    explicit SystemFont(QObject* parent = nullptr);

    double pixelSize() const { return pixelSize_; }

    // The pixel size `font` is drawn at on a screen of `dotsPerInch`; never below 1.
    static double pixelSizeOf(const QFont& font, double dotsPerInch);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    double pixelSize_ = 13;
};

}  // namespace holdara::views
