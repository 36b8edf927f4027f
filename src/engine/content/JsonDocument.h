// A parsed JSON document that remembers the line of every value, so problems with content can
// name the line they are on. Duplicate keys in an object are kept as problems too (the later
// value wins), since a designer never means them.
//
// The document owns its values in a few large blocks: a value is 16 bytes holding its kind, its
// line and its payload, a container's elements sit side by side (an object's as key, value
// pairs), and texts are copied once, unescaped. Memory is linear in the text's size, and
// nesting deeper than kMaxNesting is refused, so hostile text can neither exhaust memory nor
// the stack of code that walks the values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonDocumentBuilder;

// One value of a document; read only, valid while its document lives. The accessors follow the
// names of the common C++ JSON libraries (is_object, size, contains, items, get<T>, dump).
class Json {
public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Json() = default;  // null

    Kind kind() const { return static_cast<Kind>(bits_ & 0xF); }
    // The line (from 1) the value starts on; 0 for a value that is in no document.
    int line() const { return static_cast<int>(bits_ >> 4); }

    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Bool; }
    bool is_number() const { return is_number_integer() || kind() == Kind::Float; }
    // Integers are written without fraction or exponent; those above the largest long long are
    // unsigned.
    bool is_number_integer() const { return kind() == Kind::Integer || is_number_unsigned(); }
    bool is_number_unsigned() const { return kind() == Kind::Unsigned; }
    bool is_number_float() const { return kind() == Kind::Float; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // Elements of a list, members of an object; 0 for anything else.
    size_t size() const { return is_array() || is_object() ? count_ : 0; }
    bool empty() const { return size() == 0; }
    // The element at `index` (< size()) of a list.
    const Json& operator[](size_t index) const { return items_[index]; }
    // The value of the member `key` of an object; a null value when there is none.
    const Json& operator[](std::string_view key) const;
    const Json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // A text's characters; empty for anything else.
    std::string_view str() const {
        return is_string() ? std::string_view(text_, count_) : std::string_view();
    }
    // The value as a T: bool, an arithmetic type (from any number) or std::string. A value of
    // another kind reads as T's zero.
    template <class T>
    T get() const;

    struct Member {
        std::string_view key;
        const Json& value;
    };
    class MemberIterator {
    public:
        explicit MemberIterator(const Json* at) : at_(at) {}
        Member operator*() const { return {at_[0].str(), at_[1]}; }
        MemberIterator& operator++() {
            at_ += 2;
            return *this;
        }
        bool operator==(const MemberIterator& o) const { return at_ == o.at_; }
        bool operator!=(const MemberIterator& o) const { return at_ != o.at_; }

    private:
        const Json* at_;
    };
    struct Members {
        const Json* first;
        const Json* last;
        MemberIterator begin() const { return MemberIterator(first); }
        MemberIterator end() const { return MemberIterator(last); }
    };
    // The members of an object in the order written (none for anything else).
    Members items() const;
    // Elements of a list.
    const Json* begin() const { return is_array() ? items_ : nullptr; }
    const Json* end() const { return is_array() ? items_ + count_ : nullptr; }

    // Compact JSON text of the value.
    std::string dump() const;

    // Objects with more members than this find keys through an index sorted by key.
    static constexpr uint32_t kLinearMembers = 16;

private:
    friend class JsonDocumentBuilder;
    void Set(Kind kind, int line) {
        bits_ = static_cast<uint32_t>(kind) | (static_cast<uint32_t>(line) << 4);
    }
    void Dump(std::string& out) const;

    uint32_t bits_ = 0;   // kind in the low 4 bits, line above
    uint32_t count_ = 0;  // characters of a text, elements of a list, members of an object
    union {
        bool bool_;
        long long int_ = 0;
        unsigned long long unsigned_;
        double float_;
        const char* text_;
        const Json* items_;  // an object's are key, value, key, value...
    };
};
static_assert(sizeof(Json) == 16);

class JsonDocument {
public:
    // Lists and objects nested deeper than this are refused: content never comes close, and code
    // walking values recursively stays within its stack.
    static constexpr int kMaxNesting = 256;

    // Never throws on bad text: ok() is false and error()/errorLine() say what and where.
    static std::shared_ptr<JsonDocument> Parse(std::string_view text);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int errorLine() const { return errorLine_; }
    const Json& root() const { return root_; }

    // The line (from 1) of the value at a JSON pointer ("/objects/0/name"), or of its nearest
    // ancestor that there is; 0 when unknown.
    int LineOf(std::string_view pointer) const { return LineBelow(root_, pointer); }
    // The same for a pointer relative to `base` ("/1/name" below a list).
    static int LineBelow(const Json& base, std::string_view pointer);

    struct DuplicateKey {
        std::string key;
        int line = 0;  // of the later value, the one kept
    };
    // Keys that appeared twice in their object.
    const std::vector<DuplicateKey>& duplicateKeys() const { return duplicates_; }

    // A JSON pointer token for an object key ('~' and '/' escaped).
    static std::string EscapeToken(std::string_view key);

private:
    JsonDocument();
    friend class JsonDocumentBuilder;
    Json root_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<DuplicateKey> duplicates_;
    std::string error_;
    int errorLine_ = 0;
};

template <class T>
T Json::get() const {
    if constexpr (std::is_same_v<T, bool>) {
        return is_boolean() && bool_;
    } else if constexpr (std::is_arithmetic_v<T>) {
        switch (kind()) {
            case Kind::Integer:
                return static_cast<T>(int_);
            case Kind::Unsigned:
                return static_cast<T>(unsigned_);
            case Kind::Float:
                return static_cast<T>(float_);
            default:
                return T{};
        }
    } else {
        static_assert(std::is_same_v<T, std::string>, "Json::get reads bool, numbers or text");
        return std::string(str());
    }
}

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped (the short
// forms where JSON has them), everything else as it is.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
