/*
 * Builds the translated texts of desktop notices: lost broker access, the test notice and a
 * broker's large-move alert. NoticeTexts is a class so that Q_DECLARE_TR_FUNCTIONS gives tr the
 * NoticeTexts context, and the free functions at the end forward to it. Alert texts follow
 * FigureText: with amounts hidden, values are left out, and with percents hidden, the size and
 * direction are left out too.
 */
#include "ui/notice_texts.h"

#include <QCoreApplication>
#include <QStringList>

#include "format/money_format.h"

namespace holdara::ui {

namespace {

// Holdings listed in one notice; the rest are counted.
constexpr qsizetype listedHoldings = 5;

class NoticeTexts {
    Q_DECLARE_TR_FUNCTIONS(NoticeTexts)

public:
    // Any broker other than Fidelity gets the Public text with its brand name.
    static Notice accessLost(BrokerKind broker) {
        if (broker == BrokerKind::fidelity) {
            return {tr("Fidelity session expired"),
                    tr("Sign in again to keep your Fidelity holdings up to date."), tr("Sign in…")};
        }
        return {tr("%1 rejected the API secret").arg(QLatin1String(publicBrandText)),
                tr("Paste a new secret in Holdara's settings."), tr("Open settings…")};
    }

    static AlertNotices alert(BrokerKind broker, const MoveAlert& alert,
                              const FigureText& figures) {
        AlertNotices notices;
        // The total notice exists only for a broker-level move, and has an empty body while
        // amounts are hidden.
        if (alert.broker) {
            const QString body =
                figures.hidesAmounts()
                    ? QString()
                    : tr("Total value %1").arg(MoneyFormat::usd(alert.broker->value));
            notices.total = Notice{moveLine(*alert.broker, figures), body, {}};
        }
        const qsizetype count = alert.positions.size();
        // A single holding gets its own move line as the title; zero holdings leave holdings
        // unset.
        if (count == 1) {
            notices.holdings = Notice{moveLineWithValue(alert.positions.first(), figures),
                                      tr("Held at %1").arg(brokerTitle(broker)),
                                      {}};
        } else if (count > 1) {
            QStringList lines;
            // Example: 8 holdings list the first 5, then "and 3 more", under the title "8 holdings
            // at … moved today".
            for (const Move& move : alert.positions.first(std::min(count, listedHoldings))) {
                lines << moveLineWithValue(move, figures);
            }
            if (count > listedHoldings) {
                // %n picks the translator's plural form for the count.
                lines << tr("and %n more", nullptr, int(count - listedHoldings));
            }
            notices.holdings = Notice{
                tr("%n holdings at %1 moved today", nullptr, int(count)).arg(brokerTitle(broker)),
                lines.join(u'\n'),
                {}};
        }
        return notices;
    }

    static Notice test() {
        return {
            tr("Holdara test notification"), tr("Alerts on large moves will look like this."), {}};
    }

private:
    // "Public down 3.1% today"; with every figure hidden, neither the
    // direction nor the size.
    static QString moveLine(const Move& move, const FigureText& figures) {
        // Hidden percents show neither the direction nor the size of the move.
        if (figures.hidesPercents())
            return tr("%1 moved past your alert threshold today").arg(move.label);
        const QString percent = MoneyFormat::movePercent(move.percent);
        // A zero move counts as up.
        return move.percent < 0 ? tr("%1 down %2 today").arg(move.label, percent)
                                : tr("%1 up %2 today").arg(move.label, percent);
    }

    // "NVDA up 6.4% today · $12,480.00"; the amount only while amounts show.
    static QString moveLineWithValue(const Move& move, const FigureText& figures) {
        // With amounts hidden, the line falls back to the move alone.
        if (figures.hidesAmounts()) return moveLine(move, figures);
        return tr("%1 · %2").arg(moveLine(move, figures), MoneyFormat::usd(move.value));
    }
};

}  // namespace

Notice accessLostNotice(BrokerKind broker) {
    return NoticeTexts::accessLost(broker);
}

AlertNotices alertNotices(BrokerKind broker, const MoveAlert& alert, const FigureText& figures) {
    return NoticeTexts::alert(broker, alert, figures);
}

Notice testNotice() {
    return NoticeTexts::test();
}

}  // namespace holdara::ui
