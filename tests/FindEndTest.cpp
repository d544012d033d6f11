// The end of a find game through the real scene: the summary with its three paragraphs, the
// mode's best record in the stored preferences and on the menu, the upload of a perfect new
// best to the embedded leaderboard, and the mode's leaderboard on the end screen.
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/db/Database.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "rules/RecordTime.h"
#include "shell/UIManager.h"
#include "tests/FindTesting.h"

using namespace ilavi;
using namespace ilavi::findtest;
using json = nlohmann::json;

namespace {

// One scripted game for play(). The defaults give mode 1 with every round found; without `seconds`
// the chronometer is left to run as it does.
struct Game {
    int mode = 1;
    std::set<int> shownRounds;     // rounds (from 1) given up with the show button
    std::optional<float> seconds;  // the time at which the last round ends
};

// Plays a whole game from its first round to the end screen; returns the targets given up.
std::vector<std::string> play(GameHarness& game, const Game& g) {
    // The reference from startFind is used for the whole game, and the target is read anew each
    // round, because the next button changes currentCity.
    SelectionScript& find = startFind(game, g.mode);
    std::vector<std::string> missed;
    for (int round = 1; round <= find.maxRound; ++round) {
        bool last = round == find.maxRound;
        bool show = g.shownRounds.count(round) > 0;
        // Noted before the round is answered, in the order asked, which is the order the summary
        // is compared with.
        if (show) missed.push_back(find.currentCity);
        int target = cityNoOf(game, find.currentCity);
        // The first tap on a province selects it and a second tap on the same one confirms. The
        // confirming tap comes further down, so that the clock can be set between the two in the
        // last round.
        if (!show) game.tapProvince(target);
        if (last && g.seconds) {
            // A float such as 65.42 may be held slightly below its written value, and cutting it
            // to hundredths would then give 41. The extra quarter of a hundredth makes it about
            // 65.4225, which still reads 01:05:42.
            find.chronometer->timerTime = *g.seconds + 0.0025f;
            tapGently(game, show ? game.screenOf("showButton") : game.screenOfProvince(target));
        } else if (show) {
            EXPECT_TRUE(game.press("showButton"));
        } else {
            game.tapProvince(target);
        }
        if (!last) {
            EXPECT_TRUE(game.press("nextButton"));
        }
    }
    EXPECT_TRUE(game.press("endGameButton"));
    return missed;
}

// Both ends are included, and the set is empty when `from` exceeds `to`. rounds(4, 10) holds seven
// rounds, which leaves 3 found in a game of ten.
std::set<int> rounds(int from, int to) {
    std::set<int> r;
    for (int i = from; i <= to; ++i) r.insert(i);
    return r;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Steps the game until the asynchronous read completes. A faulted read comes back as a null json,
// which equals no stored record, so the caller's comparison fails.
json stored(GameHarness& game, const std::string& path) {
    auto task = game.scene().service<Database>()->getReference(path).getValueAsync();
    EXPECT_TRUE(game.waitFor([&] { return task->isCompleted(); })) << "the database never answered";
    return task->isFaulted() ? json() : task->result().value();
}

// The list counts as loaded once its loading label is inactive. A label that cannot be found
// counts as not loaded, so waiting goes on instead of ending early.
bool listLoaded(GameHarness& game) {
    GameObject* label = game.findAny("FindScreen")->find("panelEndGame/leaderboardList/loadingText");
    return label && !label->activeSelf();
}

// A score of 0 or an empty time writes no key at all, so the game starts as if that half of the
// record had never existed. The lambda copies its arguments because it runs after this function
// has returned.
GameHarness::Options withRecord(const std::string& title, int score, const std::string& time) {
    GameHarness::Options o;
    o.beforeStart = [=](const std::filesystem::path& dir) {
        auto prefs = Prefs::open(dir.string() + "/");
        if (score) prefs->setInt(title + "score", score);
        if (!time.empty()) prefs->setString(title + "time", time);
    };
    return o;
}

}  // namespace

// A time code is minutes * 10000 + seconds * 100 + hundredths, so 1 minute, 5 seconds and 42
// hundredths give 10542. As text it is padded to at least six digits and grows beyond that for 100
// minutes or more: 105, 7 and 9 give "1050709".
TEST(FindEndTime, TimeStringsAndCodesOfClockParts) {
    struct Case {
        int minutes, seconds, hundredths;
        std::string text;
        long long code;
    };
    const Case cases[] = {
        {1, 5, 42, "010542", 10542}, {0, 0, 7, "000007", 7}, {9, 0, 0, "090000", 90000}, {105, 7, 9, "1050709", 1050709},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeCode(c.minutes, c.seconds, c.hundredths), c.code);
        EXPECT_EQ(clockText(c.code, ""), c.text);
        // Starts at a value no case uses, so a reader that returned true without writing its
        // result would be caught.
        long long back = -1;
        EXPECT_TRUE(readTimeCode(c.text, back));
        EXPECT_EQ(back, c.code);
    }
    // Text of fewer than six digits is refused, and so are separators and signs. "-10542" is six
    // characters long, so length alone does not make a time.
    for (const char* notATime : {"", "0", "10542", "01:05:42", "-10542", "+10542", "12a"}) {
        long long code = 0;
        EXPECT_FALSE(readTimeCode(notATime, code)) << notATime;
    }
}

TEST(FindEnd, TheSummaryGivesScoreTimeAndTheTargetsGivenUp) {
    struct Case {
        const char* what;
        Game game;
        std::string time;  // as the summary shows it
        // True when the mode asks for plates, so each target given up must be listed as a
        // two-character code starting with a digit.
        bool plates;
    };
    // The seconds become minutes, seconds and hundredths: 541.23 is 9 * 60 + 1.23, shown as
    // 09:01:23. The last case gives up round 10, so there the timed ending goes through the show
    // button and not through a province.
    const Case cases[] = {
        {"everything found", {1, {}, 65.42f}, "01:05:42", false},
        {"two given up", {1, {2, 5}, 65.42f}, "01:05:42", false},
        {"by plate", {4, {3, 7}, 83.45f}, "01:23:45", true},
        {"nine minutes", {1, {10}, 541.23f}, "09:01:23", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        std::vector<std::string> missed = play(game, c.game);
        // Modes 1 and 4 have ten rounds, and each target given up costs one point.
        const int score = 10 - static_cast<int>(missed.size());
        EXPECT_EQ(game.text("endText"), "Puan: " + std::to_string(score) + "/10\n\nSüre: " + c.time +
                                            "\n\nBulamadıklarınız: " + (missed.empty() ? "Yok" : joined(missed)));
        for (const auto& m : missed) EXPECT_EQ(m.size() == 2 && std::isdigit(static_cast<unsigned char>(m[0])), c.plates) << m;
        EXPECT_FALSE(game.find("panelInGame"));
        EXPECT_TRUE(game.find("panelEndGame"));
        EXPECT_FALSE(game.gm().map->activeSelf());
    }
}

TEST(FindEnd, TheBestRecordAndItsUploadFollowScoreThenTime) {
    struct Case {
        const char* what;
        int beforeScore;
        std::string beforeTime;  // "" for no record
        Game game;
        int afterScore;
        std::string afterTime;
        int uploaded;  // time code sent, 0 for no upload
    };
    // A higher score replaces the record whatever its time, an equal score replaces it when
    // faster, and a lower one changes nothing. A stored time of "0" is no valid code, so a game
    // with an equal score fills in its own time. An upload needs both a full score of 10 and an
    // improved record. The number sent is the code without leading zeros: 64.99 seconds are stored
    // as "010499" and sent as 10499.
    const Case cases[] = {
        {"first game, 3 of 10", 0, "", {1, rounds(4, 10), 65.42f}, 3, "010542", 0},
        {"a lone marker counts as none", 9, "0", {1, {1}, 65.42f}, 9, "010542", 0},
        // A record an earlier version left without its time keeps its score.
        {"a lower score after a score without its time", 10, "0", {1, {1}, 65.42f}, 10, "0", 0},
        {"a perfect game after a score without its time", 10, "0", {1, {}, 65.42f}, 10, "010542", 10542},
        {"a higher score, however slow", 8, "000500", {1, {1}, 600.0f}, 9, "100000", 0},
        {"a lower score, however fast", 10, "010542", {1, {1}, 10.0f}, 10, "010542", 0},
        {"equal score, faster, not perfect", 9, "010542", {1, {1}, 65.41f}, 9, "010541", 0},
        {"perfect in the same time", 10, "010542", {1, {}, 65.42f}, 10, "010542", 0},
        {"perfect and slower", 10, "010542", {1, {}, 65.43f}, 10, "010542", 0},
        {"perfect and faster", 10, "010542", {1, {}, 64.99f}, 10, "010499", 10499},
        {"first perfect game by plate", 0, "", {4, {}, 83.45f}, 10, "012345", 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title is both the prefix of the preference keys and the database path, so it has to
        // match the mode's title to the letter.
        const std::string title = c.game.mode == 1 ? "Bul: Şehir Adı (Kolay)" : "Bul: Plaka (Kolay)";
        GameHarness game(withRecord(title, c.beforeScore, c.beforeTime));
        play(game, c.game);
        EXPECT_EQ(game.prefs().getInt(title + "score"), c.afterScore);
        EXPECT_EQ(game.prefs().getString(title + "time"), c.afterTime);

        const std::string key = game.prefs().getString("UserKey");
        // The stored user key tells whether anything was sent: it is expected to stay empty until
        // a first upload.
        if (c.uploaded == 0) {
            EXPECT_EQ(key, "") << "nothing was sent";
            continue;
        }
        // Stops here on an empty key, because the path below would otherwise name the mode's whole
        // list and not one player's entry.
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(stored(game, title + "/" + key), (json{{"username", "Oyuncu"}, {"score", 10}, {"time", c.uploaded}}));
    }
}

TEST(FindEnd, ANewBestShowsOnTheMenuAtOnceAndAfterARestart) {
    GameHarness game;
    play(game, {1, rounds(4, 10), 83.45f});
    // The first pass reads the menu's texts in the same session, straight from the end screen; the
    // second reads them after the restart, when they have to come from the stored preferences.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(game.text("textFind_CityName_easy_score"), "3/10");
        EXPECT_EQ(game.text("textFind_CityName_easy_time"), "<sprite=0> 01:23:45");
        game.restart();
    }
}

TEST(FindEnd, TheEndScreenListsTheModesFastestTwentyFiveAndLeavingRemovesThem) {
    GameHarness game;
    // Titles are indexed from 0 and modes from 1, so index 4 belongs to mode 5, the one played
    // below.
    const std::string title = game.gm().gameModesFind[4];
    json others = json::object();
    // Thirty rivals with equal scores and rising times, five more than the list may show, so both
    // the order and the cut are tested.
    for (int i = 0; i < 30; ++i)
        others["-other" + std::to_string(100 + i)] = {{"username", "Rakip " + std::to_string(i)}, {"score", 25}, {"time", 5000 + i}};
    auto seeded = game.scene().service<Database>()->getReference(title).setValueAsync(others);
    ASSERT_TRUE(game.waitFor([&] { return seeded->isCompleted(); }));

    // Giving up one round keeps the game from being perfect. Nothing is uploaded, and the list
    // holds the rivals alone.
    play(game, {5, {1}, std::nullopt});
    ASSERT_TRUE(game.waitFor([&] { return listLoaded(game); }));
    auto rows = game.scene().findGameObjectsWithTag("copyUserPanel");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows.front()->child(0)->getComponent<Text>()->text, "1- Rakip 0");
    // Rank 25 is rival 24, whose time 5000 + 24 = 5024 reads 00:50:24.
    EXPECT_EQ(rows.back()->child(2)->getComponent<Text>()->text, "00:50:24");

    ASSERT_TRUE(game.press("endBackButton"));
    game.step();
    EXPECT_TRUE(game.scene().findGameObjectsWithTag("copyUserPanel").empty());
    EXPECT_TRUE(game.isShown("panelMenu"));
}

TEST(FindEnd, AHardGameWithEveryAnswerShownListsThemAllReadablyInAScrollingSummary) {
    GameHarness game;
    // The range reaches past the mode's last round on purpose: play() looks up the rounds it
    // reaches, so every one of them is given up whatever their number.
    play(game, {3, rounds(1, 81), std::nullopt});
    game.step();
    GameObject* summary = game.find("endText");
    ASSERT_NE(summary, nullptr);
    EXPECT_GE(summary->getComponent<Text>()->fontSize, 34);
    auto* window = game.find("summaryScroll")->getComponent<ScrollView>();
    EXPECT_GT(window->scrollRange(), 0) << "the list goes on below the window";
    EXPECT_EQ(window->scrollOffset(), 0) << "and starts at the score";
}

// Whether the summary, scrolled to its end by the wheel as a player would, shows `last` whole.
bool summaryShowsAtItsEnd(GameHarness& game, const std::string& last) {
    // The check reads the draw list, so drawing is switched on and a frame is run first.
    game.backend().setDrawing(true);
    game.step();
    const Rect window = uiScreenRect(*game.find("summaryScroll"));
    for (int i = 0; i < 12; ++i) {
        // The pointer has to be over the window for the wheel to scroll it. Twelve turns are meant
        // to outrun the longest summary, and the half second afterwards lets the scrolling settle.
        game.backend().pointerMove(window.center());
        game.backend().wheel(-1.5f);
        game.step();
    }
    game.run(0.5f);
    // The name counts as shown when a text command containing it has its top and its top plus font
    // size inside the window, give or take a pixel. A row cut by either edge does not count.
    for (const DrawCommand& c : game.backend().drawList().commands)
        if (c.kind == DrawCommand::Kind::Text && c.text.find(last) != std::string::npos && c.rect.y >= window.y - 1 &&
            c.rect.y + c.fontSize <= window.yMax() + 1)
            return true;
    return false;
}

TEST(FindEnd, TheSummaryScrollsToItsLastRowOnEveryScreen) {
    for (auto [w, h] : {std::pair{844, 390}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        GameHarness::Options o;
        o.width = w;
        o.height = h;
        GameHarness game(o);
        const std::vector<std::string> missed = play(game, {3, rounds(1, 81), std::nullopt});
        EXPECT_TRUE(summaryShowsAtItsEnd(game, missed.back()));
        // Summaries of every length up to a list that fills the window several times over, as
        // the end of a game writes them: somewhere along the way the window fills up, at the
        // reference size and at the size it is drawn at, where the letters run wider.
        std::string list;
        // One game serves all forty lengths: each pass adds a name, replaces the text and scrolls
        // again, so the last row is checked at every point where the list might outgrow the
        // window.
        for (std::size_t k = 0; k < 40; ++k) {
            const std::string& name = game.asset().provinces[k].name;
            list += (list.empty() ? "" : ", ") + name;
            game.ui().setText(game.find("endText"), "Puan: 0/25\n\nSüre: 01:00:00\n\nBulamadıklarınız: " + list);
            EXPECT_TRUE(summaryShowsAtItsEnd(game, name)) << name << " (" << k + 1 << " missed) never scrolls into sight";
        }
    }
}
