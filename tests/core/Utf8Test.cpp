/*
 * Checks that arbitrary bytes are turned into valid UTF-8, first in the conversion function by
 * itself and then in the log and trace lines that carry such bytes. The table test pins the exact
 * output for good, truncated and forbidden sequences. The engine test asks less: the line must be
 * valid, and the trace line must still parse as one JSON object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "EngineHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Utf8.h"

namespace sr::test {
namespace {

TEST(Utf8, EveryMalformedByteBecomesOneReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // Rejected bytes are replaced one for one, not one mark per bad sequence: the cut-off \xE4\xB8
    // gives two marks, the surrogate \xED\xA0\x80 three, and \xF4\x90\x80\x80, which is past
    // U+10FFFF, four.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x9A\x8C", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x9A\x8C"},  // 中文 and a bus
        {"\xFF\xFE{\"", r + r + "{\""},  // a UTF-16 feed's byte-order mark
        {"cut \xE4\xB8", "cut " + r + r},
        {"overlong \xC0\xAF", "overlong " + r + r},
        {"surrogate \xED\xA0\x80", "surrogate " + r + r + r},
        {"beyond \xF4\x90\x80\x80", "beyond " + r + r + r + r},
        {"\x80 lone", r + " lone"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in))) << c.in;
        // Ties the two functions together: an input counts as valid exactly when the conversion
        // leaves it unchanged.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.in;
    }
}

TEST(Utf8, LogAndTraceLinesStayValidWhateverBytesTheyAreGiven) {
    EngineHarness h;
    const std::string hostile = "feed said \xFF\xFE\xC0 here";
    Log::Warning(hostile);
    Trace::Emit("feed", {{"text", hostile}});
    ASSERT_FALSE(h.log().empty());
    EXPECT_TRUE(IsValidUtf8(h.log().back().text)) << h.log().back().text;
    EXPECT_NE(h.log().back().text.find("feed said"), std::string::npos);
    const auto lines = h.TraceEvents("feed");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsValidUtf8(lines[0]));
    // With exceptions turned off, a line that does not parse gives a discarded value, which is not
    // an object, so the test fails and prints the line instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(lines[0], nullptr, false).is_object()) << lines[0];
}

}  // namespace
}  // namespace sr::test
