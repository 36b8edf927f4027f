#include "engine/content/JsonDocument.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Feeds the parser while counting how far it has read: the parser calls its event handler right
// after each token, so the count at an event is the end of that token (plus at most one
// character of look-ahead after a number).
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char* begin = nullptr;
    size_t* consumed = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        if (consumed) *consumed = static_cast<size_t>(at - begin);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return at == o.at; }
    bool operator!=(const CountingIterator& o) const { return at != o.at; }
};
}  // namespace

// Builds the document from parser events, recording the line of each value by JSON pointer.
class JsonDocumentBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    using Json = nlohmann::json;

    JsonDocumentBuilder(JsonDocument& doc, std::string_view text) : doc_(doc), text_(text) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
    size_t consumed = 0;

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Add(Json::object()); }
    bool start_array(std::size_t) override { return Add(Json::array()); }
    bool end_object() override { return Pop(); }
    bool end_array() override { return Pop(); }
    bool key(string_t& k) override {
        Frame& top = stack_.back();
        if (top.value->contains(k))
            doc_.duplicates_.push_back(top.pointer + "/" + JsonDocument::EscapeToken(k));
        top.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        std::string message = ex.what();
        // Drop the library's "[json.exception...] parse error at line L, column C: " prefix; the
        // line is reported on its own.
        if (auto col = message.find("column "); col != std::string::npos)
            if (auto colon = message.find(": ", col); colon != std::string::npos)
                message = message.substr(colon + 2);
        doc_.error_ = message.empty() ? "syntax error" : message;
        doc_.errorLine_ = LineAt(position);
        return false;
    }

private:
    struct Frame {
        Json* value;
        std::string pointer;
        std::string key;
    };
    int LineAt(size_t position) const {
        size_t p = std::min(position, text_.size());
        // Step back over the look-ahead and white space to the token's last character.
        while (p > 0 && std::isspace(static_cast<unsigned char>(text_[p - 1]))) --p;
        if (p > 0) --p;
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), p);
        return static_cast<int>(it - lineStarts_.begin());
    }
    bool Add(Json value) {
        bool container = value.is_object() || value.is_array();
        Json* slot = nullptr;
        std::string pointer;
        if (stack_.empty()) {
            *doc_.root_ = std::move(value);
            slot = doc_.root_.get();
        } else if (Frame& top = stack_.back(); top.value->is_object()) {
            pointer = top.pointer + "/" + JsonDocument::EscapeToken(top.key);
            slot = &((*top.value)[top.key] = std::move(value));
        } else {
            pointer = top.pointer + "/" + std::to_string(top.value->size());
            top.value->push_back(std::move(value));
            slot = &top.value->back();
        }
        doc_.lines_[pointer] = LineAt(consumed);
        if (container) stack_.push_back({slot, std::move(pointer), {}});
        return true;
    }
    bool Pop() {
        stack_.pop_back();
        return true;
    }

    JsonDocument& doc_;
    std::string_view text_;
    std::vector<size_t> lineStarts_;
    std::vector<Frame> stack_;
};

JsonDocument::JsonDocument() : root_(std::make_unique<Json>()) {}
JsonDocument::~JsonDocument() = default;

std::shared_ptr<JsonDocument> JsonDocument::Parse(std::string_view text) {
    std::shared_ptr<JsonDocument> doc(new JsonDocument());
    JsonDocumentBuilder builder(*doc, text);
    CountingIterator first{text.data(), text.data(), &builder.consumed};
    CountingIterator last{text.data() + text.size(), text.data(), nullptr};
    try {
        bool ok = Json::sax_parse(first, last, &builder);
        if (!ok && doc->error_.empty()) doc->error_ = "syntax error";
    } catch (const std::exception& e) {
        doc->error_ = e.what();
    }
    if (!doc->ok()) *doc->root_ = Json();
    return doc;
}

int JsonDocument::LineOf(std::string_view pointer) const {
    std::string p(pointer);
    while (true) {
        if (auto it = lines_.find(p); it != lines_.end()) return it->second;
        if (p.empty()) return 0;
        size_t slash = p.rfind('/');
        p.erase(slash == std::string::npos ? 0 : slash);
    }
}

std::string JsonDocument::EscapeToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
