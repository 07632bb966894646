#pragma once

#include <QString>

#include "format/privacy_mode.h"

namespace holdara {

// The texts of figures as a privacy level lets them be shown: the locale's
// money and percent texts, or one mask. The mask is the same whatever the
// figure's size or sign, so that nothing of it shows through.
class FigureText {
public:
    explicit FigureText(PrivacyMode mode = PrivacyMode::off) : mode_(mode) {}

    static QString mask();

    PrivacyMode mode() const { return mode_; }
    // Money values and quantities are masked.
    bool hidesAmounts() const { return mode_ != PrivacyMode::off; }
    // Percentages are masked too.
    bool hidesPercents() const { return mode_ == PrivacyMode::all; }

    QString usd(double value) const;
    QString signedUsd(double value) const;
    QString percent(double value) const;
    QString shareCount(double value) const;

private:
    PrivacyMode mode_;
};

}  // namespace holdara
