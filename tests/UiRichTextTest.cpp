// Rich-text markup into styled runs, and labels wrapped and drawn in their rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/TextMetrics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextParser.h"
#include "tests/UiTestKit.h"

using namespace ilavi;
using namespace ilavi::uitest;

namespace {

// Checks rich text in three stages: markup parsed into runs, runs laid out into lines, and labels
// drawn as text and picture commands. The parser tests compare whole runs against a base style of
// size 34, white and left aligned, so a style that leaks past its closing tag shows up as a
// mismatch. The layout tests measure with the estimated metrics, which makes widths a plain count
// of characters. The last tests draw real labels and compare position, size and text in screen
// pixels.
const TextStyle kBase{34, colors::white, false, false, HAlign::Left};
const Color kOrange = Color::rgb(0xFF8C00);

// The defaults repeat the base style, so a case names only what its tags change. The final -1
// marks a run that carries text and no sprite.
TextRun run(std::string text, float size = 34, Color color = colors::white, bool bold = false, bool underline = false,
            HAlign align = HAlign::Left) {
    return {std::move(text), {size, color, bold, underline, align}, -1};
}
TextRun sprite(int index) { return {{}, kBase, index}; }

struct ParseCase {
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(UiRichText, MarkupBecomesStyledRuns) {
    const ParseCase cases[] = {
        {"Kolay: 10/10", {run("Kolay: 10/10")}},
        // The head of a province's info text.
        {"<align=center><size=+5><color=#FF8C00><u><b>Adana</b></u></color></size></align>\n"
         "<color=#FF8C00><b>Bölge:</b></color> Akdeniz Bölgesi",
         {run("Adana", 39, kOrange, true, true, HAlign::Center), run("\n"), run("Bölge:", 34, kOrange, true),
          run(" Akdeniz Bölgesi")}},
        {"<b>a<u>b</u>c</b>d", {run("a", 34, colors::white, true), run("b", 34, colors::white, true, true),
                                run("c", 34, colors::white, true), run("d")}},
        // A closing tag ends the latest open tag of its name.
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>w",
         {run("r", 34, colors::red), run("g", 34, colors::green), run("r", 34, colors::red), run("w")}},
        {"<size=50>a</size><size=-4>b</size><size=150%>c<size=+2>d</size></size>",
         {run("a", 50), run("b", 30), run("c", 51), run("d", 53)}},
        {"<COLOR=\"#00ff0080\">g</COLOR>", {run("g", 34, colors::green.withAlpha(128 / 255.0f))}},
        {"<align=right>sağ", {run("sağ", 34, colors::white, false, false, HAlign::Right)}},
        {"Rekor <sprite=0> 12", {run("Rekor "), sprite(0), run(" 12")}},
        // What the label does not understand stays as written.
        {"<color=#GG0000>x", {run("<color=#GG0000>x")}},
        {"a < b > c", {run("a < b > c")}},
        {"</b>x", {run("</b>x")}},
        {"<foo>x</foo>", {run("<foo>x</foo>")}},
        {"<size=+x>y", {run("<size=+x>y")}},
        {"<sprite=-1><sprite=a>", {run("<sprite=-1><sprite=a>")}},
        {"<><b=1>", {run("<><b=1>")}},
        {"<b", {run("<b")}},
        {"<<b>x</b>", {run("<"), run("x", 34, colors::white, true)}},
        {"<align=middle>", {run("<align=middle>")}},
        {"", {}},
    };
    // Sizes with a sign or a percentage work from the size around them: 34 + 5 is 39, 150% of 34
    // is 51, and +2 inside that is 53. An unclosed tag holds to the end of the text. A rejected
    // tag joins the text beside it in one run, so two bad sprites in a row give a single run.
    for (const auto& c : cases) EXPECT_EQ(parseRichText(c.markup, kBase), c.runs) << c.markup;
}

TEST(UiRichText, PlainTextDropsTheTags) {
    // The sprite tag is understood and vanishes along with its picture, while the unknown tag is
    // kept as text.
    EXPECT_EQ(richTextPlain("<b>Plaka:</b> 01 <sprite=2><x>"), "Plaka: 01 <x>");
}

// Widths are the headless estimate's: every character of a size is equally wide.
TEST(UiRichText, LinesWrapAtSpacesWithinTheWidth) {
    const TextMetrics& m = TextMetrics::estimate();
    const float em = m.width("a", 34, false);
    const struct {
        const char* text;
        float widthInChars;
        std::vector<std::string> lines;
    } cases[] = {
        {"bir iki üç", 7, {"bir iki", "üç"}},
        {"bir iki üç", 10, {"bir iki üç"}},
        {"bir\n\niki", 20, {"bir", "", "iki"}},
        {"Kahramanmaraş", 5, {"Kahra", "manma", "raş"}},
        {"a    b", 3, {"a", "b"}},
    };
    for (auto& c : cases) {
        // The extra hundredth absorbs rounding, so a line that fits exactly, such as seven
        // characters in a width of seven, is not broken.
        auto layout = layoutText({run(c.text)}, c.widthInChars * em + 0.01f, true, m);
        // One string is made per line before the pieces are added, so a blank line without pieces
        // still appears as an empty string.
        std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount()));
        for (auto& p : layout.pieces) lines.at(static_cast<std::size_t>(p.line)) += p.text;
        EXPECT_EQ(lines, c.lines) << c.text;
        for (float w : layout.lineWidths) EXPECT_LE(w, c.widthInChars * em + 0.01f) << c.text;
    }
}

TEST(UiRichText, AWordInManyStylesStaysTogether) {
    const TextMetrics& m = TextMetrics::estimate();
    auto runs = parseRichText("xx <b>Bö</b><color=#FF8C00>lge:</color>", kBase);
    // The room is seven characters. After "xx " the bold part alone would fit, but the whole word
    // has six characters and would need nine, so it has to move as one.
    auto layout = layoutText(runs, m.width("xx Bölg", 34, false), true, m);
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.pieces.front().text, "xx");
    EXPECT_EQ(layout.pieces[1].text, "Bö");
    EXPECT_EQ(layout.pieces[1].x, 0) << "the whole word moved to the next line";
}

TEST(UiRichText, LabelDrawsItsRunsAndSpritesInItsRectangle) {
    UiRig ui(1280, 720);
    GameObject& o = ui.element("info", {300, 150, 900, 600});
    RichText& t = o.addComponent<RichText>();
    auto pic = std::make_shared<Picture>();
    pic->width = 64, pic->height = 32;
    // The set holds only index 0, which leaves the tag with index 7 without a picture.
    t.sprites = {pic};
    t.text = "<align=center><size=+5><color=#FF8C00><b>Adana</b></color></size></align>\nKupa <sprite=0> <sprite=7>";
    const DrawList& dl = ui.draw();
    // These point into the draw list, so the list must not change before the checks below are
    // done.
    std::vector<const DrawCommand*> texts, pictures;
    for (auto& c : dl.commands) {
        if (c.kind == DrawCommand::Kind::Text) texts.push_back(&c);
        if (c.kind == DrawCommand::Kind::Picture) pictures.push_back(&c);
    }
    // The third text is the single space between the two sprite tags.
    ASSERT_EQ(texts.size(), 3u);
    const float k = 720.0f / 1080;
    EXPECT_EQ(texts[0]->text, "Adana");
    EXPECT_FLOAT_EQ(texts[0]->fontSize, 39 * k);
    EXPECT_TRUE(texts[0]->bold);
    EXPECT_EQ(texts[0]->color, kOrange);
    // Measured bold and at the scaled size of 26 pixels, as the name is drawn; otherwise the
    // centring check would be off by half the difference.
    float nameWidth = ui.scene.textMetrics().width("Adana", 39 * k, true);
    EXPECT_NEAR(texts[0]->rect.x, (300 + 450) * k - nameWidth / 2, 1e-3) << "centred in the label";
    EXPECT_NEAR(texts[0]->rect.y, 150 * k, 1e-3) << "rich text starts at the top";
    EXPECT_EQ(texts[1]->text, "Kupa ");
    // The align tag closed before the line break, so the second line starts at the label's left
    // edge, 300 * 2 / 3 = 200.
    EXPECT_NEAR(texts[1]->rect.x, 300 * k, 1e-3);
    ASSERT_EQ(pictures.size(), 1u) << "a sprite the set lacks draws nothing";
    EXPECT_EQ(pictures[0]->picture, pic);
    EXPECT_NEAR(pictures[0]->rect.w, 2 * pictures[0]->rect.h, 1e-3) << "the picture keeps its shape";
}

TEST(UiText, PlainLabelIsCentredByDefaultAndIgnoresMarkup) {
    UiRig ui;
    GameObject& o = ui.element("prompt", {0, 0, 1920, 200});
    Text& t = o.addComponent<Text>();
    t.text = "Bul: <b>Konya</b>";
    t.fontSize = 64;
    const DrawList& dl = ui.draw();
    ASSERT_EQ(dl.commands.size(), 1u);
    const DrawCommand& c = dl.commands[0];
    EXPECT_EQ(c.text, "Bul: <b>Konya</b>");
    const TextMetrics& m = ui.scene.textMetrics();
    // The tags are measured along with the words, because a plain label shows them as written.
    EXPECT_NEAR(c.rect.x, (1920 - m.width(c.text, 64, false)) / 2, 1e-3);
    EXPECT_NEAR(c.rect.y, (200 - m.lineHeight(64)) / 2, 1e-3);
}

TEST(UiText, AnOverlongLineIsCutWhereItStillFitsWithAnEllipsis) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // At the fixed estimate a code point is 34 × 0.58 = 19.72 wide: 20 fit in 400.
    const std::vector<Case> cases = {
        {"Ayşe", "Ayşe"},
        {std::string(20, 'a'), std::string(20, 'a')},
        {std::string(21, 'a'), std::string(19, 'a') + "…"},
        {std::string(400000, 'W'), std::string(19, 'W') + "…"},
        {"ĞüŞİÖÇığüşiöçĞüŞİÖÇığüşiöç", "ĞüŞİÖÇığüşiöçĞüŞİÖÇ…"},
    };
    // The ellipsis takes one of the 20 places, so a text of 21 is cut to 19 characters, and 20 ×
    // 19.72 = 394.4 stays within 400. The Turkish case has 26 code points of mixed byte length and
    // must be cut between them, not inside one.
    for (const auto& c : cases) {
        // Traces the shown text and not the input, which runs to 400000 characters in one case.
        SCOPED_TRACE(c.shown);
        UiRig ui;
        GameObject& o = ui.element("name", {0, 0, 400, 72});
        Text& t = o.addComponent<Text>();
        t.text = c.text;
        t.wrap = false;
        t.ellipsis = true;
        const DrawList& dl = ui.draw();
        ASSERT_EQ(dl.commands.size(), 1u);
        EXPECT_EQ(dl.commands[0].text, c.shown);
        EXPECT_LE(ui.scene.textMetrics().width(dl.commands[0].text, 34, false), 400);
    }
}

}  // namespace
