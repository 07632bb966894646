#pragma once

#include <simdjson.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace holdara::test {

// A parsed JSON text that keeps its document alive for the elements it hands out.
class ParsedJson {
public:
    explicit ParsedJson(std::string_view json)
        : parser_(std::make_unique<simdjson::dom::parser>()) {
        if (parser_->parse(simdjson::padded_string(json)).get(root_)) {
            throw std::invalid_argument("fixture is not valid JSON");
        }
    }
    simdjson::dom::element root() const { return root_; }
    simdjson::dom::object object() const { return root_.get_object().value(); }

private:
    std::unique_ptr<simdjson::dom::parser> parser_;
    simdjson::dom::element root_;
};

}  // namespace holdara::test
