#pragma once

#include <qcoro/qcorotask.h>

namespace holdara {

// Lets a started task run on by itself, for callers that cannot wait for it
// (a button, a timer); its frame is freed when it ends. A failure that
// escapes it has no one left to tell but the log.
void detach(QCoro::Task<void> task);

}  // namespace holdara
