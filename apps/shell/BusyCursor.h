#pragma once
// The wait cursor over the whole program while a slow step runs in the
// calling thread, which draws nothing meanwhile; restored however the step
// ends.
#include <QCursor>
#include <QGuiApplication>

namespace vorn::shell {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace vorn::shell
