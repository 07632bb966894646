/*
 * Tests CapturedPage::decode, which turns the JSON a page-read script writes (href, optional
 * title, hasPassword, a captured list of url/text answers, optional visible text) into a
 * CapturedPage. Members it does not know are ignored, and values too big to hold are skipped. Text
 * that is not JSON, or a known member of the wrong type, throws DecodingError, and its description
 * names the cause. A golden test then pins what a user gets from a page's bytes: decode,
 * FidelityCaptureParser::snapshot, encodeSnapshot and dumpContent, joined and hashed with SHA-256.
 * The clock is fixed so the snapshot's time never changes the bytes.
 */
#include "fidelity/captured_page.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <functional>

#include "base/clock.h"
#include "base/error.h"
#include "capture_parse/capture_generator.h"
#include "fidelity/fidelity_capture_parser.h"
#include "model/snapshot_json.h"
#include "support/temp_env.h"

namespace holdara {
namespace {

// A null or missing url or text decodes as an empty optional, and unknown members such as "extra"
// are dropped. An empty text string stays present, as entry 2 shows: url absent, text "".
TEST(CapturedPage, decodesEveryMember) {
    const CapturedPage page = CapturedPage::decode(R"({
        "href":"https://site.example/positions","title":null,"hasPassword":true,
        "captured":[{"url":"dom:positions","text":"{\"a\":1}"},{"url":null},{"text":""},{}],
        "text":"VTI\n150","extra":[1,2]})");
    EXPECT_EQ(page.href, "https://site.example/positions");
    EXPECT_FALSE(page.title);
    EXPECT_TRUE(page.hasPassword);
    ASSERT_EQ(page.captured.size(), 4u);
    EXPECT_EQ(page.captured[0], (CapturedNetwork{"dom:positions", R"({"a":1})"}));
    EXPECT_EQ(page.captured[1], (CapturedNetwork{}));
    EXPECT_EQ(page.captured[2], (CapturedNetwork{std::nullopt, ""}));
    EXPECT_EQ(page.captured[3], (CapturedNetwork{}));
    EXPECT_EQ(page.text, "VTI\n150");

    // Only href, hasPassword and captured are required. A missing text member leaves text unset
    // rather than empty.
    const CapturedPage minimal =
        CapturedPage::decode(R"({"href":"","hasPassword":false,"captured":[],"title":"T"})");
    EXPECT_EQ(minimal.title, "T");
    EXPECT_FALSE(minimal.text);
    EXPECT_TRUE(minimal.captured.empty());
}

// Lone surrogates become U+FFFD. Numbers beyond 64-bit integers or doubles in members the decoder
// never reads do not stop decoding, and those members are not kept in the entry.
TEST(CapturedPage, valuesThatDoNotFitStillDecode) {
    const CapturedPage page = CapturedPage::decode(R"({
        "href":"https://site.example/positions","title":"\ud800","hasPassword":false,
        "captured":[{"url":"u","text":"{}","status":18446744073709551616,"ms":1e400}],
        "text":"VTI \udc00"})");
    // A lone high surrogate comes out as U+FFFD, which is three bytes in UTF-8.
    EXPECT_EQ(page.title, "\xEF\xBF\xBD");
    ASSERT_EQ(page.captured.size(), 1u);
    EXPECT_EQ(page.captured[0], (CapturedNetwork{"u", "{}"}));
    EXPECT_EQ(page.text, "VTI \xEF\xBF\xBD");
}

// Each input must throw DecodingError, and its description must contain the listed text. Member
// names match exactly, so "HREF" does not count as href. hasPassword must be a JSON boolean, so
// the string "false" or the number 0 is refused. A raw 0xff byte is refused as not JSON.
TEST(CapturedPage, rejectsWhatIsNotACapturedPage) {
    const struct {
        const char* json;
        const char* mentions;  // part of the description
    } cases[] = {
        {"", "not JSON"},
        {"{\"href\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"hasPassword":false,"captured":[]})", "\"href\""},
        {R"({"href":5,"hasPassword":false,"captured":[]})", "\"href\""},
        {R"({"HREF":"x","hasPassword":false,"captured":[]})", "\"href\""},
        {R"({"href":"x","captured":[]})", "\"hasPassword\""},
        {R"({"href":"x","hasPassword":"false","captured":[]})", "\"hasPassword\""},
        {R"({"href":"x","hasPassword":0,"captured":[]})", "\"hasPassword\""},
        {R"({"href":"x","hasPassword":false})", "\"captured\""},
        {R"({"href":"x","hasPassword":false,"captured":{}})", "\"captured\""},
        {R"({"href":"x","hasPassword":false,"captured":["text"]})", "not an object"},
        {R"({"href":"x","hasPassword":false,"captured":[{"url":1}]})", "\"url\""},
        {R"({"href":"x","hasPassword":false,"captured":[{"text":{}}]})", "\"text\""},
        {R"({"href":"x","hasPassword":false,"captured":[],"title":false})", "\"title\""},
        {R"({"href":"x","hasPassword":false,"captured":[],"text":[]})", "\"text\""},
        {"{\"href\":\"\xff\",\"hasPassword\":false,\"captured\":[]}", "not JSON"},
    };
    // A decode that returns is a failure. Any exception other than DecodingError escapes the loop
    // and fails the test.
    for (const auto& c : cases) {
        try {
            CapturedPage::decode(c.json);
            ADD_FAILURE() << "decoded: " << c.json;
        } catch (const DecodingError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.mentions)))
                << c.json << " -> " << e.description().toStdString();
        }
    }
}

// The 100,000 nested arrays sit inside a member the decoder ignores, yet the nesting must still
// end in a DecodingError rather than exhausting the stack.
TEST(CapturedPage, deepNestingIsAnErrorNotACrash) {
    const std::string deep = R"({"href":"x","hasPassword":false,"captured":[],"extra":)" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_THROW(CapturedPage::decode(deep), DecodingError);
}

// What a user gets from a page's bytes: the snapshot file's text (or the
// refusal), then the diagnostic dump of its answers.
std::string outcome(std::string_view json) {
    // The inner try keeps an EncodingError from hiding the dump: the encoding failure is recorded
    // as text and the dump is still appended. Only a decoding failure replaces the whole outcome.
    try {
        const CapturedPage page = CapturedPage::decode(json);
        std::string result;
        try {
            // The snapshot is built from the decoded page and then encoded to the snapshot file's
            // text, so both the parser and the encoder feed the hash.
            result = encodeSnapshot(FidelityCaptureParser::snapshot(page)).toStdString();
        } catch (const EncodingError& e) {
            result = "not encoded: " + e.description().toStdString();
        }
        return result + '\n' + FidelityCaptureParser::dumpContent(page).toStdString();
    } catch (const DecodingError& e) {
        return "refused: " + e.description().toStdString();
    }
}

std::string fileText(const QString& path) {
    QFile file(path);
    // A missing input throws instead of yielding empty text, so a lost file cannot produce a
    // stable but meaningless hash.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing input");
    return file.readAll().toStdString();
}

std::string corpus(const char* name) {
    // HOLDARA_SOURCE_DIR is a build-time path prefix. The fuzz seed files double as golden cases
    // here.
    return fileText(QStringLiteral(HOLDARA_SOURCE_DIR "/fuzz/corpus/") + QLatin1String(name));
}

// `text` as a JSON string, as the page-read script writes it.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\', out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            // c is below 0x20 here, so the cast gives a value from 0 to 31 and the escape is
            // always six characters.
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The answer becomes the text of the first captured entry, and a second entry with a null url
// follows it. `text` is pasted in as raw JSON, so callers pass either the literal null (no visible
// text) or a value already run through jsonString.
std::string pageAround(std::string_view answer, std::string_view text = "null") {
    return R"({"href":"https://site.example/positions","hasPassword":false,"captured":[)"
           R"({"url":"https://site.example/api","text":)" +
           jsonString(answer) + R"(},{"url":null}],"text":)" + std::string(text) + "}";
}

// The cases below find "xxxx" to splice faults into this run, which only the answer contains, so
// each fault lands inside the answer's text.
const std::string longTail(200, 'x');
const std::string oddAnswer =
    R"({"positions":[{"symbol":"AAPL","quantity":10,"lastPrice":50,"acctNum":"X\u00e9",)"
    R"("description":"Apple \u00e9\ud83d\ude00 caf\u00C9 \/ \b\f\n\r\t \\ \" )" +
    longTail + R"("}]})";

// The snapshot and dump of each page, byte for byte as the decoding that
// copied every answer text out of the page gave them (their SHA-256,
// first 16 hex digits). A change here changes what users see.
class CapturedPageOutcome : public ::testing::Test {
protected:
    // The fixed time feeds the snapshot's updatedAt, which the encoded text carries; without it
    // every hash would change on each run.
    void SetUp() override {
        Clock::setSource([] { return QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC); });
    }
    // An empty function restores the clock's normal source so later tests see real time.
    void TearDown() override { Clock::setSource({}); }
    // The temporary group gives any dump the parser writes a place of its own for the length of
    // each test.
    test::TempGroup group;
};

// Cases that expect the same value must produce byte-identical outcomes. "fixture" and "corpus
// page" match, and "long member names", "first of repeated members" and "number beyond a double"
// all match one another. Those three differ only in href, ignored members and the repeated
// members, so the first of each repeated member is the one that counts.
TEST_F(CapturedPageOutcome, staysByteForByteTheSame) {
    using bench::generateCapture;
    using bench::generateRealisticCapture;
    const struct {
        const char* name;
        std::function<std::string()> page;
        const char* sha;
    } cases[] = {
        {"fixture",
         [] { return fileText(QStringLiteral(HOLDARA_TEST_DATA "/fidelity/positions_page.json")); },
         "e100a5a32fc3e04f"},
        {"synthetic", [] { return generateCapture(3, 30'000).pageJson; }, "a82f1b794c9b05ad"},
        {"synthetic, other seed", [] { return generateCapture(5, 8'000, 3).pageJson; },
         "7eb43f11009342a3"},
        {"realistic", [] { return generateRealisticCapture(4, 60'000, 40).pageJson; },
         "ef279bbe36a13e7d"},
        {"realistic, other seed", [] { return generateRealisticCapture(3, 20'000, 9, 5).pageJson; },
         "4d81d6de1f9af5a5"},
        {"corpus page", [] { return corpus("positions_page.json"); }, "e100a5a32fc3e04f"},
        {"corpus odd page", [] { return corpus("odd_values_page.json"); }, "05774663109227e1"},
        {"corpus answer as page", [] { return corpus("answer.json"); }, "da657d629693abc0"},
        {"corpus answer", [] { return pageAround(corpus("answer.json")); }, "faf1de20dcc5014c"},
        {"corpus odd answer", [] { return pageAround(corpus("odd_values_answer.json")); },
         "5f9924bd84bb9383"},
        {"corpus page as answer", [] { return pageAround(corpus("positions_page.json")); },
         "ab71acbb1f06e704"},
        {"corpus visible text", [] { return pageAround("[]", jsonString(corpus("visible.txt"))); },
         "e8768ab6466ed161"},
        {"corpus visible text as page", [] { return corpus("visible.txt"); }, "0ce24583c4697a8f"},
        {"every escape in a long answer", [] { return pageAround(oddAnswer); }, "ed276f8479a52268"},
        {"long escaped page members",
         [] {
             return R"({"href":"https://site.example/\u00e9/)" + longTail +
                    R"(\/positions",)"
                    R"("title":"\ud83d\ude00 )" +
                    longTail +
                    R"(","hasPassword":false,)"
                    R"("captured":[{"url":"\t)" +
                    longTail + R"(","text":)" + jsonString(oddAnswer) +
                    R"(}],"text":"VTI\n150\n$1.00\n$150.00 )" + longTail + R"("})";
         },
         "082aa633b9876697"},
        {"long member names",
         [] {
             // Unknown member names 200 characters long, at the top level and inside a captured
             // entry, must be skipped without affecting the answer read beside them.
             return R"({")" + longTail + R"(":")" + longTail +
                    R"(","href":"x","hasPassword":false,)"
                    R"("captured":[{")" +
                    longTail + R"(":1,"text":)" + jsonString(oddAnswer) + "}]}";
         },
         "056a399218bf3937"},
        {"texts starting with a NUL",
         [] {
             return R"({"href":"\u00001","title":"\u0000)" + longTail +
                    R"(","hasPassword":false,)"
                    R"("captured":[{"url":"\u00000","text":)" +
                    jsonString(oddAnswer) + "}]}";
         },
         "826d1be4b13db248"},
        {"first of repeated members",
         [] {
             // href, hasPassword, captured and the entry's text each appear twice, with different
             // values each time.
             return R"({"href":"a","href":"b","hasPassword":false,"captured":[{"text":)" +
                    jsonString(oddAnswer) + R"(,"text":"{}"}],"captured":[],"hasPassword":true})";
         },
         "056a399218bf3937"},
        {"lone surrogate in a long answer",
         [] {
             // The lone surrogate sits in a holdings row's description, ahead of the long tail.
             return pageAround(
                 R"({"holdings":[{"symbol":"VTI","quantity":2,"lastPrice":5,"description":"\ud800)" +
                 longTail + R"("}]})");
         },
         "dd7260dab9801453"},
        {"lone surrogate in the long page text",
         [] { return pageAround("[]", "\"\\udc00 VTI\\n2\\n$5.00 " + longTail + "\""); },
         "77834e91c1665832"},
        {"number beyond a double beside a long answer",
         [] {
             // 1e400 overflows a double but sits in the unknown member "n".
             return R"({"href":"x","hasPassword":false,"n":1e400,"captured":[{"text":)" +
                    jsonString(oddAnswer) + "}]}";
         },
         "056a399218bf3937"},
        {"control character in a long answer",
         [] {
             std::string page = pageAround(oddAnswer);
             // This puts a raw 0x01 where the first x was. JSON forbids an unescaped control
             // character inside a string.
             return page.replace(page.find("xxxx"), 1, "\x01");
         },
         "d08ff7625916b78e"},
        {"bad escape in a long answer",
         [] {
             std::string page = pageAround(oddAnswer);
             // Two x's become \q, an escape JSON does not define.
             return page.replace(page.find("xxxx"), 2, "\\q");
         },
         "8f79b09478d83b7b"},
        {"backslash outside a text", [] { return "\\" + pageAround(oddAnswer); },
         "0ce24583c4697a8f"},
        {"garbage after a long answer", [] { return pageAround(oddAnswer) + "]"; },
         "0ce24583c4697a8f"},
        {"unterminated long answer",
         [] {
             // The answer plus the page's closing members come to 34 bytes after the x run, so
             // cutting 60 ends the page inside the run and leaves the answer's string
             // unterminated.
             std::string page = pageAround(oddAnswer);
             return page.substr(0, page.size() - 60);
         },
         "324fbd4a57c4224f"},
        {"invalid UTF-8 in a long answer",
         [] {
             std::string page = pageAround(oddAnswer);
             // 0xC3 starts a two-byte UTF-8 sequence, but '(' is not a continuation byte, so the
             // page holds invalid UTF-8.
             return page.replace(page.find("xxxx"), 1, "\xC3\x28");
         },
         "c86a8faea1588107"},
        {"deep nesting beside a long answer",
         [] {
             // The 2000 levels of nesting sit in the ignored member "extra", after a valid
             // captured list.
             return R"({"href":"x","hasPassword":false,"captured":[{"text":)" +
                    jsonString(oddAnswer) + R"(}],"extra":)" + std::string(2000, '[') +
                    std::string(2000, ']') + "}";
         },
         "f3ba3bd0b18450f5"},
    };
    for (const auto& c : cases) {
        const std::string result = outcome(c.page());
        // Only the first 16 hex digits of the SHA-256 are compared. On a mismatch the message
        // shows the case name and the first 600 bytes of the outcome.
        const QByteArray sha =
            QCryptographicHash::hash(QByteArray::fromStdString(result), QCryptographicHash::Sha256)
                .toHex()
                .left(16);
        EXPECT_EQ(sha.toStdString(), c.sha) << c.name << ":\n" << result.substr(0, 600);
    }
}

}  // namespace
}  // namespace holdara
