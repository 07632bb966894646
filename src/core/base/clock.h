#pragma once

#include <QDateTime>
#include <functional>

namespace holdara {

// The one source of "now", so that tests can pin time.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    // Replaces the source until reset; an empty source restores the system clock.
    static void setSource(Source source);

private:
    static Source& source();
};

}  // namespace holdara
