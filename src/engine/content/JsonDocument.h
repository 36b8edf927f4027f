// A parsed JSON document that remembers the line of every value, so problems with content can
// name the line they are on. Duplicate keys in an object are kept as problems too (the later
// value wins), since a designer never means them.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class JsonDocument {
public:
    using Json = nlohmann::json;

    // Never throws on bad text: ok() is false and error()/errorLine() say what and where.
    static std::shared_ptr<JsonDocument> Parse(std::string_view text);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int errorLine() const { return errorLine_; }
    const Json& root() const { return *root_; }

    // The line (from 1) of the value at a JSON pointer ("/objects/0/name"), or of its nearest
    // ancestor that has one; 0 when unknown.
    int LineOf(std::string_view pointer) const;
    // JSON pointers of keys that appeared twice in their object.
    const std::vector<std::string>& duplicateKeys() const { return duplicates_; }

    // A JSON pointer token for an object key ('~' and '/' escaped).
    static std::string EscapeToken(std::string_view key);

private:
    JsonDocument();
    friend class JsonDocumentBuilder;
    std::unique_ptr<Json> root_;
    std::unordered_map<std::string, int> lines_;
    std::vector<std::string> duplicates_;
    std::string error_;
    int errorLine_ = 0;
};

}  // namespace engine
