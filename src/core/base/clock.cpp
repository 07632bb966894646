/*
 * Holds the replaceable time source in one static; an empty one means system UTC.
 */
#include "base/clock.h"

namespace holdara {

Clock::Source& Clock::source() {
    static Source current;
    return current;
}

QDateTime Clock::now() {
    const Source& s = source();
    return s ? s() : QDateTime::currentDateTimeUtc();
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}

}  // namespace holdara
