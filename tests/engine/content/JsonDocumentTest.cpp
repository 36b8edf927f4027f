/*
 * Parses short texts with JsonDocument::Parse and checks the values, their kinds and line numbers,
 * the duplicate keys, and the errors of texts it refuses. A test asks ok() first and reads root()
 * once that holds. The refused texts run through one parameterised test that wants a message, a
 * line and an empty result. Line numbers count from 1. Large inputs, built by Repeat or in loops,
 * cover deep nesting, very many keys and one very long key.
 */
#include "engine/content/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Builds the deeply nested inputs. The whole length is reserved first, so 100,000 pieces are
// appended without regrowing the string.
std::string Repeat(const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(JsonDocument, ValuesKeepTheirKindsAndLines) {
    auto doc = JsonDocument::Parse(
        "{\n"
        "  \"name\": \"Gate\",\n"
        "  \"list\": [1,\n"
        "           -2.5, 18446744073709551615, true, null],\n"
        "  \"a/b~c\": {\"deep\": [[]]}\n"
        "}\n");
    ASSERT_TRUE(doc->ok()) << doc->error();
    const Json& root = doc->root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.size(), 3u);
    EXPECT_EQ(root["name"].str(), "Gate");
    EXPECT_EQ(root["name"].line(), 2);
    const Json& list = root["list"];
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list[0].is_number_integer());
    EXPECT_EQ(list[0].get<int>(), 1);
    EXPECT_EQ(list[0].line(), 3);
    EXPECT_TRUE(list[1].is_number_float());
    EXPECT_DOUBLE_EQ(list[1].get<double>(), -2.5);
    EXPECT_EQ(list[1].line(), 4);
    // This is 2^64 - 1, which no signed 64-bit integer holds, so the value must stay unsigned to
    // keep all its digits.
    EXPECT_TRUE(list[2].is_number_unsigned());
    EXPECT_EQ(list[2].get<unsigned long long>(), 18446744073709551615ull);
    EXPECT_TRUE(list[3].get<bool>());
    EXPECT_TRUE(list[4].is_null());
    // Reading a missing key yields a null value, the same as a key written as null. contains() is
    // what tells the two apart.
    EXPECT_TRUE(root["missing"].is_null());
    EXPECT_FALSE(root.contains("missing"));

    EXPECT_EQ(doc->LineOf(""), 1);
    EXPECT_EQ(doc->LineOf("/list/3"), 4);
    // In a path, ~1 stands for '/' and ~0 for '~', so this reaches the key "a/b~c" and then the
    // inner list. Without the escapes the slash in the key would split it in two.
    EXPECT_EQ(doc->LineOf("/a~1b~0c/deep/0"), 5);
    // The list has five elements, so index 99 leads nowhere and the answer is the line of the list
    // itself, 3.
    EXPECT_EQ(doc->LineOf("/list/99"), 3) << "the nearest value there is";
    std::string order;
    for (const auto& [key, value] : root.items()) order += std::string(key) + ";";
    EXPECT_EQ(order, "name;list;a/b~c;") << "members in the order written";
}

TEST(JsonDocument, TextsAreUnescapedAndWrittenBack) {
    auto doc = JsonDocument::Parse(R"(["tab\tquote\" \u00e9 \ud83d\ude00 \/", ""])");
    ASSERT_TRUE(doc->ok()) << doc->error();
    EXPECT_EQ(doc->root()[0].str(), "tab\tquote\" \xC3\xA9 \xF0\x9F\x98\x80 /");
    EXPECT_EQ(doc->root()[1].str(), "");
    // What dump() writes must parse again to the same text, so quotes, tabs and non-ASCII
    // characters have to survive the round trip.
    auto again = JsonDocument::Parse(doc->root().dump());
    ASSERT_TRUE(again->ok()) << doc->root().dump();
    EXPECT_EQ(again->root()[0].str(), doc->root()[0].str());
    // 2.0 keeps its ".0", so it reads back as a float and not as an integer.
    EXPECT_EQ(JsonDocument::Parse("[2.0, 1e39, -0.5]")->root().dump(), "[2.0,1e+39,-0.5]");
}

TEST(JsonDocument, ALaterDuplicateKeyWinsAndIsReportedAtItsLine) {
    auto doc = JsonDocument::Parse("{\"tag\": 1,\n \"other\": 2,\n \"tag\": 3}");
    ASSERT_TRUE(doc->ok());
    EXPECT_EQ(doc->root().size(), 2u);
    EXPECT_EQ(doc->root()["tag"].get<int>(), 3);
    ASSERT_EQ(doc->duplicateKeys().size(), 1u);
    EXPECT_EQ(doc->duplicateKeys()[0].key, "tag");
    EXPECT_EQ(doc->duplicateKeys()[0].line, 3);

    // Many keys, many repeated: found without comparing every pair.
    std::string big = "{";
    // Each key comes twice, 2,500 entries apart: k7 is written with 7 and later with 2507. That
    // leaves 2,500 members and as many duplicates.
    for (int i = 0; i < 5000; ++i)
        big += "\"k" + std::to_string(i % 2500) + "\": " + std::to_string(i) + ",";
    // Turns the comma after the last entry into the closing brace.
    big.back() = '}';
    auto many = JsonDocument::Parse(big);
    ASSERT_TRUE(many->ok());
    EXPECT_EQ(many->root().size(), 2500u);
    EXPECT_EQ(many->duplicateKeys().size(), 2500u);
    EXPECT_EQ(many->root()["k7"].get<int>(), 2507);
}

// One refused text. The name becomes part of the test's name, so it holds letters and digits and
// no spaces; message is a piece of the expected error, not all of it.
struct BadText {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

class JsonDocumentRefuses : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonDocumentRefuses, WithAMessageAndTheLine) {
    const BadText& c = GetParam();
    auto doc = JsonDocument::Parse(c.text);
    ASSERT_FALSE(doc->ok());
    EXPECT_NE(doc->error().find(c.message), std::string::npos) << doc->error();
    EXPECT_EQ(doc->errorLine(), c.line) << doc->error();
    // A refusal leaves nothing half read: the root is null and no duplicates are listed, even when
    // part of the text was well formed.
    EXPECT_TRUE(doc->root().is_null());
    EXPECT_TRUE(doc->duplicateKeys().empty());
}

// Hostile texts: deep nesting used to cost memory with the square of the depth (100,000 levels
// took the machine's memory), now it stops at the limit.
INSTANTIATE_TEST_SUITE_P(
    Hostile, JsonDocumentRefuses,
    ::testing::Values(
        BadText{"HundredThousandNestedLists", Repeat("[", 100000) + Repeat("]", 100000), 1,
                "nesting deeper than 256"},
        BadText{"NestingOneLinePerLevel", Repeat("[\n", 300) + Repeat("]", 300), 257,
                "nesting deeper than 256"},
        BadText{"NestedObjects", Repeat("{\"a\":", 40000) + "1" + Repeat("}", 40000), 1,
                "nesting deeper than 256"},
        BadText{"NumberPastADouble", "{\"x\":\n 1e400}", 2, "the number 1e400 is too large"},
        BadText{"MissingComma", "{\"a\": 1\n \"b\": 2}", 2, "expected ',' or '}', got '\"'"},
        BadText{"TrailingComma", "[1,\n]", 2, "expected a value, got ']'"},
        BadText{"UnclosedText", "{\"a\":\n \"abc", 2, "not closed"},
        BadText{"RawLineBreakInText", "[\"ab\ncd\"]", 1, "before the end of its line"},
        BadText{"BadEscape", "[\"\\q\"]", 1, "unknown escape \\'q'"},
        BadText{"LoneSurrogate", "[\"\\udc00\"]", 1, "low surrogate"},
        BadText{"LeadingZero", "[012]", 1, "invalid number"},
        BadText{"TextAfterTheValue", "{}\n{}", 2, "unexpected text after"},
        BadText{"Empty", "", 1, "expected a value"},
        BadText{"ControlByte", std::string("[\x01]"), 1, "byte 0x01"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

// A 1 MB key above a 2,000-element list used to take 2 GB (every value kept its whole path).
TEST(JsonDocument, ALongKeyOverAManyElementListStaysSmallAndFindsItsLines) {
    const std::string key(1 << 20, 'k');
    std::string text = "{\"" + key + "\": [\n";
    for (int i = 0; i < 2000; ++i) text += (i ? ",\n" : "") + std::to_string(i);
    text += "]}";
    auto doc = JsonDocument::Parse(text);
    ASSERT_TRUE(doc->ok()) << doc->error();
    const Json& list = doc->root()[key];
    ASSERT_EQ(list.size(), 2000u);
    EXPECT_EQ(list[1999].line(), 2001);
    EXPECT_EQ(doc->LineOf("/" + key + "/1500"), 1502);
}

// Large objects find keys through their index: every one, in the order written.
TEST(JsonDocument, AnObjectOfManyMembersFindsEachKeyAndItsLine) {
    std::string text = "{";
    for (int i = 4999; i >= 0; --i)
        text += "\n\"m" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    text.back() = '}';
    auto doc = JsonDocument::Parse(text);
    ASSERT_TRUE(doc->ok()) << doc->error();
    const Json& root = doc->root();
    ASSERT_EQ(root.size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        // find() returns a null pointer for a key that is not there, where the subscript gives a
        // null value.
        const Json* v = root.find("m" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->get<int>(), i);
        EXPECT_EQ(v->line(), 5001 - i);
    }
    EXPECT_EQ(root.find("m5000"), nullptr);
    EXPECT_EQ(root.find(""), nullptr);
    EXPECT_EQ((*root.items().begin()).key, "m4999") << "members keep their order";
}

TEST(JsonDocument, NestingUpToTheLimitReads) {
    // Taken from the constant, so this test follows the limit when it changes; the expected
    // messages above spell out 256 and do not.
    const int depth = JsonDocument::kMaxNesting;
    auto doc = JsonDocument::Parse(Repeat("[", depth) + Repeat("]", depth));
    ASSERT_TRUE(doc->ok()) << doc->error();
    const Json* at = &doc->root();
    // Goes one list inward per step. The root is already the first level, so depth 3 takes two
    // steps to reach the innermost list, the empty one.
    for (int i = 1; i < depth; ++i) at = &(*at)[0];
    EXPECT_TRUE(at->is_array());
    EXPECT_TRUE(at->empty());
}

}  // namespace
}  // namespace engine
