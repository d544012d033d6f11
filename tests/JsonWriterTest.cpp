// The JSON text of plain records, as the leaderboard stores them.
#include "platform/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace ilavi {
namespace {

// The s suffix is needed for the input with an embedded NUL: a plain literal would convert to a
// std::string that stops after the a.
TEST(JsonWriter, QuotesWithStandardEscapes) {
    using namespace std::string_literals;
    // A cut-off sequence gives one U+FFFD for its whole valid prefix, so E2 82 before x becomes
    // one. Bytes that cannot form such a prefix count singly: C0 AF gives two, and the encoded
    // surrogate ED A0 80 gives three.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Ali", R"("Ali")"},
        {"", R"("")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\yol\)", R"("C:\\yol\\")"},
        {"a/b", R"("a/b")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"a\0b"s, R"("a\u0000b")"},
        {"\x7f", "\"\x7f\""},
        {"Şanlıurfa İğdır", "\"Şanlıurfa İğdır\""},
        {"😀🇹🇷", "\"😀🇹🇷\""},
        // Bytes that are not UTF-8 each become U+FFFD, and the text around them survives.
        {"\xff", "\"\xEF\xBF\xBD\""},
        {"a\xC3", "\"a\xEF\xBF\xBD\""},
        {"\xE2\x82x", "\"\xEF\xBF\xBDx\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80!", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!\""},
        {"\"\xff\\", "\"\\\"\xEF\xBF\xBD\\\\\""},
    };
    // PrintToString escapes control bytes, so a failure shows which input broke.
    for (const auto& c : cases) {
        EXPECT_EQ(jsonQuote(c.in), c.out) << "input " << testing::PrintToString(c.in);
    }
}

TEST(JsonWriter, RecordKeepsMemberOrderWithoutWhitespace) {
    EXPECT_EQ(JsonObject().add("username", "Ali").add("score", 10).add("time", 12345).str(),
              R"({"username":"Ali","score":10,"time":12345})");
    // Order is as added, not alphabetical.
    EXPECT_EQ(JsonObject().add("time", 120507).add("score", 0).add("username", std::string("\"Kral\"\\")).str(),
              R"({"time":120507,"score":0,"username":"\"Kral\"\\"})");
    EXPECT_EQ(JsonObject().str(), "{}");
    // INT64_MAX lies above 2^53, so a detour through double would round it and change the last
    // digits. The inner record must appear as an object, not as a quoted string, and member names
    // need the same escaping as values.
    EXPECT_EQ(JsonObject()
                  .add("min", INT32_MIN)
                  .add("big", INT64_MAX)
                  .add("on", true)
                  .addNull("none")
                  .add("inner", JsonObject().add("a\"b", "x"))
                  .str(),
              R"({"min":-2147483648,"big":9223372036854775807,"on":true,"none":null,"inner":{"a\"b":"x"}})");
}

}  // namespace
}  // namespace ilavi
