#pragma once

#include <QByteArray>

namespace holdara::views {

// Qt's GTK platform theme, which GNOME and Xfce bring in, starts GTK, whose
// accessibility bridge puts a second, empty application of this process on
// the accessibility bus: screen readers list Holdara twice. Holds the bridge
// off from construction until done(), around the application object's
// construction; programs started later (the web helper) keep theirs.
class SingleAccessibleApplication {
public:
    SingleAccessibleApplication();
    ~SingleAccessibleApplication() { done(); }
    SingleAccessibleApplication(const SingleAccessibleApplication&) = delete;
    SingleAccessibleApplication& operator=(const SingleAccessibleApplication&) = delete;

    void done();

private:
    bool active_ = false;
};

}  // namespace holdara::views
