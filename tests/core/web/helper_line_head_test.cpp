/*
 * Checks HelperLineHead::judge, which sorts the first bytes of an output line into four kinds: an
 * answer with its id, an event, a head too short to tell, or one to discard.
 */
#include "web/helper_line_head.h"

#include <gtest/gtest.h>

namespace holdara {
namespace {

TEST(HelperLineHeadTest, JudgesALineByItsFirstBytes) {
    using Kind = HelperLineHead::Kind;
    const struct {
        const char* head;
        Kind kind;
        qint64 id;
    } cases[] = {
        {R"({"id":12,"ok":true)", Kind::answer, 12},
        {R"({"id":7})", Kind::answer, 7},
        {R"({"id":3,"error":{)", Kind::answer, 3},
        {R"({"event":"signInSave"})", Kind::event, 0},
        {"", Kind::undecided, 0},
        {R"({"i)", Kind::undecided, 0},
        {R"({"id":123)", Kind::undecided, 0},
        {R"({"eve)", Kind::undecided, 0},
        {"[0,0,0", Kind::unwanted, 0},
        {R"({"ok":true,"id":1})", Kind::unwanted, 0},
        {R"({"id":"1"})", Kind::unwanted, 0},
        {R"({"id":,)", Kind::unwanted, 0},
        {R"({"id":-1,)", Kind::unwanted, 0},
        {R"({"id":1x)", Kind::unwanted, 0},
        {R"({"id":1234567890123456789012)", Kind::unwanted, 0},
        {R"( {"id":1,)", Kind::unwanted, 0},
    };
    // A head that is still a prefix of an accepted form stays undecided, so {"id":123 waits for
    // what follows the digits. An id that is quoted, negative, too long, or not the first key is
    // unwanted, as is a leading space. id stays 0 for everything but an answer.
    for (const auto& c : cases) {
        const HelperLineHead head = HelperLineHead::judge(c.head);
        EXPECT_EQ(head.kind, c.kind) << c.head;
        EXPECT_EQ(head.id, c.id) << c.head;
    }
}

}  // namespace
}  // namespace holdara
