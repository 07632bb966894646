#include "fidelity/fidelity_capture_parser.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

#include "base/clock.h"
#include "base/error.h"
#include "base/utf8_text.h"
#include "fidelity/fidelity_holding_rules.h"
#include "fidelity/fidelity_log.h"
#include "fidelity/merge_sink.h"
#include "json/fidelity_json.h"
#include "json/outside_json.h"
#include "model/snapshot_bounds.h"
#include "store/atomic_file.h"
#include "store/snapshot_store.h"

namespace holdara {

namespace {

using simdjson::dom::document;
using simdjson::dom::parser;

// The account name from the names found elsewhere, and the day's percent
// from the day's change when the answer gave none.
Position nameOne(Position p, const AccountNames& names) {
    if (!p.accountName && p.accountId) {
        const auto found = names.constFind(*p.accountId);
        if (found != names.constEnd()) p.accountName = *found;
    }
    if (p.dayChangePercent == 0) {
        p.dayChangePercent = Position::dayPercent(p.dayChangeValue, p.effectiveValue());
    }
    return p;
}

// What the walks gather while the answers are read one by one. Only the
// context answer's document is kept once read; the others are dropped, which
// keeps memory at about two documents whatever the number of answers. Rows
// of position lists go straight into the merge.
struct Gathered {
    FidelityHoldingMerge merge;
    qsizetype knownCount = 0;
    QList<Position> likely;
    AccountNames names;
    QList<AccountDayMove> moves;
    QHash<QString, qsizetype> moveIndex;
    std::unique_ptr<document> contextDocument;
    std::optional<json::KeyedObject> person;
};

Gathered gather(const CapturedPage& page) {
    Gathered g;
    parser jsonParser;
    auto current = std::make_unique<document>();
    TextCache texts;
    MergeSink known(g.merge, texts);
    PositionListSink likely(g.likely, &texts);
    std::string scratch;
    qsizetype unreadable = 0;
    for (const CapturedNetwork& entry : page.captured) {
        if (!entry.text) continue;
        const auto root =
            FidelityCaptureParser::parseResponse(jsonParser, *current, *entry.text, scratch);
        if (!root) {
            ++unreadable;
            continue;
        }
        // One pass for the known walk, the likely walk (only wanted while the
        // known walk has found nothing at all), names and moves.
        FidelityPositionWalk::walk(
            *root, std::nullopt, std::nullopt,
            WalkSinks{&known, known.taken() ? nullptr : &likely, &g.names, &g.moves, &g.moveIndex});
        if (!g.person) {
            g.person = FidelityJSON::getContextPerson(std::span(&*root, 1));
            if (g.person) {
                g.contextDocument = std::move(current);
                current = std::make_unique<document>();
            }
        }
    }
    if (unreadable) {
        qCDebug(lcFidelity) << "Skipped" << unreadable << "of" << page.captured.size()
                            << "captured answers that are no JSON object or array";
    }
    g.knownCount = known.taken();
    if (!g.knownCount) {
        for (const Position& p : g.likely) g.merge.add(p, true);
    }
    return g;
}

}  // namespace

std::optional<json::Element> FidelityCaptureParser::parseResponse(parser& jsonParser, document& doc,
                                                                  const CapturedText& text,
                                                                  std::string& scratch) {
    json::Element root;
    if (json::parseOutside(jsonParser, doc, text.read(scratch), true).get(root)) {
        return std::nullopt;
    }
    if (root.type() != json::Type::OBJECT && root.type() != json::Type::ARRAY) return std::nullopt;
    return root;
}

DecodedResponses FidelityCaptureParser::decode(const std::vector<CapturedNetwork>& captured) {
    DecodedResponses result;
    parser jsonParser;
    std::string scratch;
    for (const CapturedNetwork& entry : captured) {
        if (!entry.text) continue;
        auto doc = std::make_unique<document>();
        if (auto root = parseResponse(jsonParser, *doc, *entry.text, scratch)) {
            result.values.push_back(*root);
            result.documents.push_back(std::move(doc));
        }
    }
    return result;
}

QList<Position> FidelityCaptureParser::named(QList<Position> positions, const AccountNames& names) {
    for (Position& p : positions) p = nameOne(std::move(p), names);
    return positions;
}

SnapshotTotals FidelityCaptureParser::totals(const QList<Position>& positions,
                                             std::optional<ContextBalance> context) {
    double sum = 0;
    double day = 0;
    for (const Position& p : positions) sum += p.effectiveValue();
    for (const Position& p : positions) day += p.dayChangeValue;
    const double percent = Position::dayPercent(day, sum);
    if (!context) return {sum, day, percent};
    const double value = std::max(context->total, sum);
    if (day == 0) return {value, context->day, context->pct};
    return {value, day, percent};
}

PortfolioSnapshot FidelityCaptureParser::snapshot(const CapturedPage& page) {
    Gathered g = gather(page);
    const qsizetype rowCount = g.knownCount ? g.knownCount : g.likely.size();
    // Naming changes nothing the merge looks at, so it can wait for the few
    // positions the merge keeps.
    g.merge.updateKept([&](Position& p) { p = nameOne(std::move(p), g.names); });
    if (rowCount == 0 && page.text) {
        for (const Position& p : FidelityPositionWalk::parseVisibleText(*page.text)) g.merge.add(p);
    }
    if (g.person) {
        const QSet<QString> accounts = g.merge.accounts();
        for (const Position& p : FidelityPositionWalk::workplaceHoldings(*g.person, accounts))
            g.merge.add(p);
    }

    QList<Position> merged = g.merge.result();
    Position::sortByValue(merged);
    if (merged.isEmpty()) return emptySnapshot(page);

    const std::optional<ContextBalance> context =
        g.person ? FidelityPositionWalk::contextBalance(*g.person) : std::nullopt;
    const SnapshotTotals t = totals(merged, context);
    PortfolioSnapshot s;
    s.broker = BrokerKind::fidelity;
    s.updatedAt = Clock::now();
    s.totalValue = t.value;
    s.dayChangeValue = t.day;
    s.dayChangePercent = t.percent;
    s.positions = std::move(merged);
    s.status = SnapshotStatus::ok;
    s.accountMoves = std::move(g.moves);
    boundSnapshot(s);
    return s;
}

PortfolioSnapshot FidelityCaptureParser::emptySnapshot(const CapturedPage& page) {
    dumpCaptures(page);
    const bool signedIn = !page.hasPassword && !toQString(page.href).contains(
                                                   QLatin1String("login"), Qt::CaseInsensitive);
    // A page that asks for a password is where a new user starts.
    if (!signedIn) return PortfolioSnapshot::setup(BrokerKind::fidelity);
    PortfolioSnapshot s;
    s.broker = BrokerKind::fidelity;
    s.updatedAt = Clock::now();
    s.status = SnapshotStatus::empty;
    s.message = QCoreApplication::translate(
        "FidelityCaptureParser",
        "Signed in, but no positions were found (%n captured responses). Stay on "
        "Portfolio/Positions, then save session again.",
        nullptr, int(page.captured.size()));
    return s;
}

QByteArray FidelityCaptureParser::dumpContent(const CapturedPage& page) {
    QJsonArray list;
    const size_t count = std::min(dumpedResponses, page.captured.size());
    std::string scratch;
    for (size_t i = 0; i < count; ++i) {
        const CapturedNetwork& entry = page.captured[i];
        QJsonObject item;
        item.insert(u"url", toQString(entry.url.value_or(std::string())));
        item.insert(u"text", entry.text ? toQString(firstCharacters(entry.text->read(scratch),
                                                                    dumpedCharacters))
                                        : QString());
        list.append(item);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

void FidelityCaptureParser::dumpCaptures(const CapturedPage& page) {
    const std::optional<QString> container = SnapshotStore::folderPath();
    if (!container) return;
    try {
        writeFileAtomically(*container + u'/' + QLatin1String(dumpFileName), dumpContent(page));
    } catch (const Error& e) {
        // The dump is only a diagnostic: the snapshot stands without it.
        qCDebug(lcFidelity).noquote() << "Leaving the capture dump failed:" << e.logText();
    }
}

std::string_view FidelityCaptureParser::firstCharacters(std::string_view text, size_t count) {
    // No character is shorter than a byte.
    if (text.size() <= count) return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> ut(
        utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status), &utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), ut.get(), &status);
    if (U_FAILURE(status)) {
        // Without break rules, cut after whole code points.
        int32_t at = 0;
        for (size_t i = 0; i < count && size_t(at) < text.size(); ++i) {
            U8_FWD_1(reinterpret_cast<const uint8_t*>(text.data()), at, int32_t(text.size()));
        }
        return text.substr(0, size_t(at));
    }
    int32_t end = ubrk_first(breaks.get());
    for (size_t i = 0; i < count; ++i) {
        const int32_t next = ubrk_next(breaks.get());
        if (next == UBRK_DONE) return text;
        end = next;
    }
    return text.substr(0, size_t(end));
}

}  // namespace holdara
