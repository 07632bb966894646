#pragma once

#include <QThreadPool>

namespace holdara {

// A pool of one thread: the work started on it runs in that order, one piece
// at a time. At exit its destructor waits for work still running.
class SerialPool : public QThreadPool {
public:
    SerialPool() { setMaxThreadCount(1); }
};

}  // namespace holdara
