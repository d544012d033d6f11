// Reading input scripts: the arguments each line yields, and every kind of bad line reported
// with its line number.
#include "app/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ilavi {
namespace {

// Feeds script text to parseScript and compares what comes back: commands with their arguments, or
// problems with a line number and a message. Two tables hold one script line per case and are
// parsed against the three commands added here. In each of those, the number is how many words are
// split off first, and the flag says whether the rest of the line is one more argument:
// expect-text takes one word, then "Bul: Konya" whole. The handlers are empty because nothing is
// run.
ScriptCommands sceneCommands() {
    ScriptCommands c;
    c.add({"tap", 0, true, "tap PATH", {}});
    c.add({"expect-text", 1, true, "expect-text PATH TEXT", {}});
    c.add({"expect-active", 2, false, "expect-active PATH true|false", {}});
    return c;
}

TEST(ScriptParse, GoodLinesGiveTheirArguments) {
    const ScriptCommands commands = sceneCommands();
    const struct {
        const char* line;
        const char* name;
        std::vector<std::string> args;
        // True where the line must resolve to one of sceneCommands(), which tells the two meanings
        // of tap apart.
        bool extension;
    } cases[] = {
        {"wait 0.5", "wait", {"0.5"}, false},
        {"  frames   3  # settle", "frames", {"3"}, false},
        {"click 640 360", "click", {"640", "360"}, false},
        {"press -4.5 1e2", "press", {"-4.5", "1e2"}, false},
        {"drag 100 200 300 200 0.25", "drag", {"100", "200", "300", "200", "0.25"}, false},
        {"pinch 640 360 100 300 0.5", "pinch", {"640", "360", "100", "300", "0.5"}, false},
        {"wheel 640 360 -0.3", "wheel", {"640", "360", "-0.3"}, false},
        {"key backspace", "key", {"backspace"}, false},
        {"key return\r", "key", {"return"}, false},
        {"back", "back", {}, false},
        {"quit", "quit", {}, false},
        {"screen 800 600", "screen", {"800", "600"}, false},
        {"pixel-ratio 2.625", "pixel-ratio", {"2.625"}, false},
        {"type Çağrı # not a comment", "type", {"Çağrı # not a comment"}, false},
        {"type a\\nb\\\\n\\t", "type", {"a\nb\\n\\t"}, false},
        {"screenshot shots/menu 1.png", "screenshot", {"shots/menu 1.png"}, false},
        // The scene's own commands; a built-in form wins where the words fit it.
        {"tap 10 20", "tap", {"10", "20"}, false},
        {"tap panelInGame/okButton", "tap", {"panelInGame/okButton"}, true},
        {"tap İçel (Mersin)", "tap", {"İçel (Mersin)"}, true},
        {"expect-text findText Bul: Konya", "expect-text", {"findText", "Bul: Konya"}, true},
        {"expect-active pausePanel false # closed", "expect-active", {"pausePanel", "false"}, true},
    };
    for (const auto& c : cases) {
        ParsedScript s = parseScript(c.line, &commands);
        // The message is evaluated only when the check fails, so problems[0] is not read from an
        // empty list.
        ASSERT_TRUE(s.ok()) << c.line << ": " << s.problems[0].message;
        ASSERT_EQ(s.lines.size(), 1u) << c.line;
        EXPECT_EQ(s.lines[0].name, c.name) << c.line;
        EXPECT_EQ(s.lines[0].args, c.args) << c.line;
        EXPECT_EQ(s.lines[0].extension != nullptr, c.extension) << c.line;
    }
}

TEST(ScriptParse, CommentsBlankLinesAndLineNumbers) {
    ParsedScript s = parseScript("# start\n\n   \nwait 1\r\n\t# indented comment\nclick 1 2\nquit", nullptr);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].line, 4);
    EXPECT_EQ(s.lines[1].line, 6);
    EXPECT_EQ(s.lines[2].line, 7);
    EXPECT_TRUE(parseScript("", nullptr).lines.empty());
}

TEST(ScriptParse, EveryBadLineIsReportedWithItsNumber) {
    const ScriptCommands commands = sceneCommands();
    const struct {
        const char* line;
        // A part of the expected message, searched for inside the full one, so a case may give the
        // usage, the reason or both.
        const char* message;
    } cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"Wait 1", "unknown command \"Wait\""},
        {"wait", "wait SECONDS: needs 1 argument, got 0"},
        {"wait 1 2", "needs 1 argument, got 2"},
        {"wait soon", "\"soon\" is not a number"},
        {"wait -1", "\"-1\" must be 0 or more"},
        {"wait inf", "\"inf\" is not a number"},
        {"wait nan", "\"nan\" is not a number"},
        {"click 1e40 0", "\"1e40\" is not a number"},
        {"frames 2.5", "frames N: \"2.5\" is not a whole number"},
        {"frames -1", "must be 0 or more"},
        {"screen 0 600", "screen W H: \"0\" must be 1 or more"},
        {"pixel-ratio 0", "pixel-ratio R: \"0\" must be from 0.5 to 8"},
        {"pixel-ratio 3x", "\"3x\" is not a number"},
        {"click-frames 3", "click-frames 1|2: \"3\" must be 1 or 2"},
        {"press 10", "press X Y: needs 2 arguments, got 1"},
        {"click 10,20", "needs 2 arguments, got 1"},
        {"drag 0 0 10 10", "drag X1 Y1 X2 Y2 SECONDS: needs 5 arguments"},
        {"pinch 10 10 -5 50 1", "\"-5\" must be 0 or more"},
        {"key f5", "unknown key \"f5\""},
        {"type", "type TEXT: needs text"},
        {"type    ", "needs text"},
        {"screenshot", "screenshot FILE: needs text"},
        {"tap", "tap X Y: needs 2 arguments, got 0; or tap PATH"},
        {"expect-text onlyPath", "expect-text PATH TEXT: needs text"},
        {"expect-active pausePanel", "expect-active PATH true|false: needs 2 arguments, got 1"},
    };
    for (const auto& c : cases) {
        const std::string source = "wait 0\n# a comment\n" + std::string(c.line) + "\nquit\n";
        ParsedScript s = parseScript(source, &commands);
        ASSERT_EQ(s.problems.size(), 1u) << c.line;
        EXPECT_EQ(s.problems[0].line, 3) << c.line;
        EXPECT_NE(s.problems[0].message.find(c.message), std::string::npos)
            << c.line << " gave: " << s.problems[0].message;
    }
    ParsedScript many = parseScript("wait x\nclick 1 2\nfly\n", nullptr);
    ASSERT_EQ(many.problems.size(), 2u);
    EXPECT_EQ(many.problems[0].line, 1);
    EXPECT_EQ(many.problems[1].line, 3);
    EXPECT_EQ(parseScript("tap okButton", nullptr).problems.size(), 1u) << "without the scene's tap";
}

}  // namespace
}  // namespace ilavi
