/*
 * Test helper that parses JSON texts into elements and keeps every parser alive for as long as the
 * fixture lives, so each element it returns stays readable. The object and responses calls both go
 * through parse.
 */
#pragma once

#include <simdjson.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "json/json_types.h"

namespace holdara::test {

// Parsed JSON texts kept alive for the life of the fixture.
class JsonFixture {
public:
    json::Element parse(std::string_view text) {
        // Each call gets a fresh parser, because reparsing with the same simdjson parser would
        // leave earlier elements pointing into overwritten memory.
        parsers_.push_back(std::make_unique<simdjson::dom::parser>());
        json::Element root;
        if (parsers_.back()->parse(text.data(), text.size()).get(root)) {
            throw std::invalid_argument("bad JSON in a test");
        }
        return root;
    }
    json::Object object(std::string_view text) { return parse(text).get_object().value(); }

    std::vector<json::Element> responses(std::initializer_list<std::string_view> texts) {
        std::vector<json::Element> result;
        for (std::string_view text : texts) result.push_back(parse(text));
        return result;
    }

private:
    std::vector<std::unique_ptr<simdjson::dom::parser>> parsers_;
};

}  // namespace holdara::test
