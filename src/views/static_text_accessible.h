#pragma once

#include "views/quick_text_accessible.h"

namespace holdara::views {

// What the accessibility tree tells of a label or other text item: its text,
// where it is, and that it takes no keyboard focus. Qt Quick reports every label as focusable,
// whatever its Accessible.focusable says, so a screen reader's list of
// focusable controls fills with texts that Tab never reaches.
class StaticTextAccessible : public QuickTextAccessible {
public:
    explicit StaticTextAccessible(QQuickItem* label);

    // Serves every accessible text item from now on; once per program,
    // before its first window.
    static void install();

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

protected:
    QString shownText() const override;
};

}  // namespace holdara::views
