/*
 * Each figure text comes from the process's shared MoneyFormat unless the mode hides that kind of
 * figure, in which case it is the fixed mask; share counts follow amounts, percents hide only in
 * all.
 */
#include "format/figure_text.h"

#include "format/money_format.h"

namespace holdara {

QString FigureText::mask() {
    return QStringLiteral("•••••");
}

QString FigureText::usd(double value) const {
    return hidesAmounts() ? mask() : MoneyFormat::usd(value);
}

QString FigureText::signedUsd(double value) const {
    return hidesAmounts() ? mask() : MoneyFormat::signedUsd(value);
}

QString FigureText::percent(double value) const {
    return hidesPercents() ? mask() : MoneyFormat::percent(value);
}

QString FigureText::shareCount(double value) const {
    return hidesAmounts() ? mask() : MoneyFormat::shareCount(value);
}

}  // namespace holdara
