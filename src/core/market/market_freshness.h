#pragma once

#include <QDateTime>
#include <chrono>

namespace holdara {

// Whether figures read at `readAt` still stand at `at`. Outside the regular
// session they stand when read at or after the last close, until the next
// open. During a session they stand when read in that session less than
// `maxAgeInSession` before `at`.
bool figuresFresh(const QDateTime& readAt, const QDateTime& at,
                  std::chrono::seconds maxAgeInSession);

}  // namespace holdara
