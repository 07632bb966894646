#include "fidelity/captured_page.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace holdara {
namespace {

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

    const CapturedPage minimal =
        CapturedPage::decode(R"({"href":"","hasPassword":false,"captured":[],"title":"T"})");
    EXPECT_EQ(minimal.title, "T");
    EXPECT_FALSE(minimal.text);
    EXPECT_TRUE(minimal.captured.empty());
}

TEST(CapturedPage, valuesThatDoNotFitStillDecode) {
    const CapturedPage page = CapturedPage::decode(R"({
        "href":"https://site.example/positions","title":"\ud800","hasPassword":false,
        "captured":[{"url":"u","text":"{}","status":18446744073709551616,"ms":1e400}],
        "text":"VTI \udc00"})");
    EXPECT_EQ(page.title, "\xEF\xBF\xBD");
    ASSERT_EQ(page.captured.size(), 1u);
    EXPECT_EQ(page.captured[0], (CapturedNetwork{"u", "{}"}));
    EXPECT_EQ(page.text, "VTI \xEF\xBF\xBD");
}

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

TEST(CapturedPage, deepNestingIsAnErrorNotACrash) {
    const std::string deep = R"({"href":"x","hasPassword":false,"captured":[],"extra":)" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_THROW(CapturedPage::decode(deep), DecodingError);
}

}  // namespace
}  // namespace holdara
