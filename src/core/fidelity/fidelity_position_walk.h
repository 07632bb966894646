#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

#include "fidelity/fidelity_fields.h"
#include "fidelity/text_cache.h"
#include "json/json_types.h"
#include "json/keyed_object.h"
#include "model/account_day_move.h"
#include "model/position.h"

namespace holdara {

// The whole-portfolio figures of the site's context answer.
struct ContextBalance {
    double total = 0;
    double day = 0;
    double pct = 0;

    bool operator==(const ContextBalance&) const = default;
};

// Account number to display name.
using AccountNames = QHash<QString, QString>;

// One position row as read, before it is checked or made a Position: what
// the checks and the duplicate merge compare. The texts point into the
// answer's document.
struct FidelityRow {
    std::string_view symbol;  // trimmed, as written
    std::optional<std::string_view> description;
    std::optional<std::string_view> account;
    double quantity = 0;
    double marketValue = 0;
    double lastPrice = 0;
    double dayChangeValue = 0;
    // The rest is read only when the row becomes a position: the row's own
    // members (none when missing), and the name it inherits.
    const FidelityFields* members = nullptr;
    std::optional<std::string_view> inheritedAccountName;

    // The position the row stands for, plausible or not; `texts` shares
    // repeated texts when given.
    Position position(TextCache* texts = nullptr) const;
};

// Where the walk hands the rows it reads.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Keeps the row when it is a plausible holding.
    virtual void take(const FidelityRow& row) = 0;
    // The rows kept so far.
    qsizetype taken() const { return taken_; }

protected:
    qsizetype taken_ = 0;
};

// Keeps rows as positions appended to a list.
class PositionListSink final : public RowSink {
public:
    explicit PositionListSink(QList<Position>& into, TextCache* texts = nullptr)
        : into_(into), texts_(texts) {}
    void take(const FidelityRow& row) override;

private:
    QList<Position>& into_;
    TextCache* texts_;
};

// Where one pass over an answer leaves what it finds; a missing sink turns
// its part of the pass off.
struct WalkSinks {
    RowSink* known = nullptr;                        // rows of position lists (collectKnown)
    RowSink* likely = nullptr;                       // row-like objects (collectLikely); only
                                                     // taken while `known` has taken none
    AccountNames* names = nullptr;                   // accountNames
    QList<AccountDayMove>* moves = nullptr;          // accountMoves, with...
    QHash<QString, qsizetype>* moveIndex = nullptr;  // ...each account's place in it
};

// Finds accounts, balances and positions anywhere in the broker's decoded
// answers, whatever their shape. `responses` are the decoded answers in
// capture order. Views returned point into the answers' documents.
struct FidelityPositionWalk {
    using Text = std::optional<std::string_view>;
    // The same inside the walk, where it travels in registers: a null view
    // (data() == nullptr) for nothing.
    using View = std::string_view;
    static View viewOf(Text text) {
        if (!text) return {};
        return text->data() ? *text : View("", 0);
    }
    static Text textOf(View view) { return view.data() ? Text(view) : std::nullopt; }
    using Responses = std::span<const json::Element>;

    // Nesting deeper than this is not searched (the parser refuses it anyway).
    static constexpr int maxDepth = 1024;

    // Accounts and balances.
    static AccountNames accountNames(Responses responses);
    static void addAccountNames(json::Element response, AccountNames& names);
    static QList<AccountDayMove> accountMoves(Responses responses);
    // The moves in order of first appearance of each account number.
    static void addAccountMoves(json::Element response, QList<AccountDayMove>& moves,
                                QHash<QString, qsizetype>& index);
    static std::optional<ContextBalance> contextBalance(Responses responses);
    static std::optional<ContextBalance> contextBalance(const json::KeyedObject& person);
    static Text preferenceAccountName(const json::KeyedObject& object);
    static Text preferenceAccountName(const FidelityFields& object) {
        return textOf(preferenceName(object));
    }
    static View preferenceName(const FidelityFields& object);

    // Positions.
    static void collectKnown(json::Element value, Text account, Text accountName,
                             QList<Position>& into);
    static void collectLikely(json::Element value, Text account, Text accountName,
                              QList<Position>& into);
    static void appendKnown(std::string_view key, json::Element value, Text account,
                            Text accountName, QList<Position>& into);
    static std::optional<Position> parsePositionRow(json::Element value, Text account,
                                                    Text accountName);
    static bool looksLikePositionRow(json::Object object);
    // The row with the members of its detail sub-objects added (the row's own win).
    static json::KeyedObject expandedRow(json::Object row);
    static double firstSaneMarket(const json::KeyedObject& row);
    static double firstSaneMarket(const FidelityFields& row);
    // The last price when believable, else the fallback price when in range, else 0.
    static double usablePrice(const json::KeyedObject& row);
    static double usablePrice(const FidelityFields& row);
    // The same readings on a row whose detail sub-objects are already added.
    static void addRowDetails(FidelityFields& row);
    static std::optional<Position> parsePositionRow(const FidelityFields& row, Text account,
                                                    Text accountName);
    // The row's figures before the plausibility check; nothing without a
    // symbol. The result points to `row`, which must outlive it.
    static std::optional<FidelityRow> readRow(const FidelityFields& row, View account,
                                              View accountName);
    static bool looksLikePositionRow(const FidelityFields& row);

    // The page's rendered text and the context's plan accounts.
    static QList<Position> parseVisibleText(std::string_view text);
    static std::optional<Position> position(std::string_view line,
                                            std::span<const std::string_view> window);
    static QList<Position> workplaceHoldings(Responses responses, const QList<Position>& existing);
    static QList<Position> workplaceHoldings(const json::KeyedObject& person,
                                             const QList<Position>& existing);
    // `accounts`: the account numbers of the positions found so far.
    static QList<Position> workplaceHoldings(const json::KeyedObject& person,
                                             const QSet<QString>& accounts);
    static std::optional<Position> workplaceHolding(json::Element asset,
                                                    const QSet<QString>& alreadyHave);

    // The walks above in one pass over `value`: every object is visited once,
    // parents before children, members in document order, which is the order
    // each walk alone takes.
    static void walk(json::Element value, Text account, Text accountName, const WalkSinks& sinks);

    // Visible text cut into trimmed, non-empty lines.
    static std::vector<std::string_view> visibleLines(std::string_view text);

private:
    struct Pass;  // one walk: its sinks, and the members still to walk
    static void walk(Pass& pass, json::Element value, View account, View accountName, int depth);
    static void walkMember(Pass& pass, FidelityFieldTable::Id id, json::Element value, View account,
                           View accountName, int depth);
    // One object: what the walk does there, then its members. `knownRow`
    // for a row of a position list, which is read as a position even when
    // it lies too deep to be walked.
    static void walkObject(Pass& pass, json::Object object, View account, View accountName,
                           int depth, bool knownRow);
    struct Inherited {
        View account;
        View accountName;
    };
    // What the walk does at one object short of its members (which it lists
    // in the pass unless `walked` is false): what it passes on to them. Kept
    // out of line, so its fields are off the stack while the members are walked.
    [[gnu::noinline]] static Inherited visitObject(Pass& pass, json::Object object, View account,
                                                   View accountName, bool knownRow, bool walked);
    // The account half's part at one object.
    static void noteAccount(const FidelityFields& object, View number, View name,
                            const WalkSinks& sinks);
};

}  // namespace holdara
