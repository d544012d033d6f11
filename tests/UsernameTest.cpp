// The username editor as the player uses it from the menu: the counter in UTF-16 units, the
// error look of a confirmation with nothing that shows, a confirmed name on the menu, on the device and in the
// player's cloud records, and cancel.
#include <gtest/gtest.h>

#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scoreboard/DatabaseHandler.h"
#include "scoreboard/changeUsernamePanel.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/ScoreboardTesting.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

// Goes through the UIManager's own reference rather than a search by name, so it does not depend
// on the panel being open. The member and the component type share one name.
changeUsernamePanel& editor(GameHarness& game) {
    return *game.ui().changeUsernamePanel->getComponent<changeUsernamePanel>();
}

// Opens the editor from the menu and types into its field.
void openAndType(GameHarness& game, const std::string& text) {
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(game.press("usernameButton"));
    ASSERT_TRUE(game.isShown("changeUsernamePanel"));
    game.press("inputField");
    // With an empty text the field is pressed but never typed into.
    if (!text.empty()) game.type(text);
}

TEST(Username, TheCounterCountsUtf16Units) {
    // The second name has 12 UTF-16 units but 17 bytes in UTF-8. In the third the emoji takes a
    // surrogate pair, so three characters count as 4.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ali", "3/16"}, {"Çağrı Öztürk", "12/16"}, {"İl😀", "4/16"}};
    for (const auto& [typed, count] : cases) {
        SCOPED_TRACE(typed);
        // A new game per case, because the editor keeps typed text from one opening to the next.
        GameHarness game;
        openAndType(game, typed);
        EXPECT_EQ(game.text("textCount"), count);
    }
}

// A name with nothing that shows (spaces of any width, zero-width marks, blank fillers) is
// refused as an empty one: it would be nobody on the menu and in the leaderboard's rows.
TEST(Username, AConfirmationOfNothingThatShowsShowsTheErrorLookUntilTheNextEdit) {
    for (const std::string blank : {"", "   ", "\u200b\u200b", "\u200d\ufeff\u2060", "\u00a0\u3000\u2003",
                                    " \u200e\u200f ", "\u3164\u2800"}) {
        SCOPED_TRACE("[" + blank + "]");
        GameHarness game;
        openAndType(game, blank);
        const Color normal = editor(game).textCount->color;

        game.press("usernameOkButton");
        EXPECT_TRUE(game.isShown("changeUsernamePanel"));
        EXPECT_EQ(editor(game).textCount->color, editor(game).errorColor);
        EXPECT_EQ(editor(game).line->color, editor(game).errorColor);
        EXPECT_NE(editor(game).errorColor, normal);
        EXPECT_EQ(game.prefs().getString("Username"), "");
        EXPECT_EQ(game.text("textUsername"), "Oyuncu");

        game.press("inputField");
        game.type("A");
        EXPECT_EQ(editor(game).textCount->color, normal);
        EXPECT_EQ(editor(game).line->color, normal);
        game.press("usernameOkButton");
        EXPECT_EQ(game.prefs().getString("Username"), blank + "A");
    }
}

TEST(Username, AConfirmedNameShowsOnTheMenuIsKeptAndRenamesOnlyExistingCloudRecords) {
    // The same rename runs for a player with records in the cloud and for one without; the second
    // must cause no traffic at all.
    for (bool uploaded : {true, false}) {
        SCOPED_TRACE(uploaded ? "after an upload" : "never uploaded");
        StandInServer server;
        const json mine = {{"username", "Eski"}, {"score", 10}, {"time", 500}};
        GameHarness::Options o;
        o.databaseUrl = server.url();
        // The device knows the records it sent from the perfect bests they came from.
        if (uploaded) {
            // The tree goes from mode title to player key to record. Only these two modes have a
            // record, so a rename that touched another mode would show.
            server.setTree({{"Bul: Şehir Adı (Kolay)", {{"-benim", mine}}},
                            {"Eliminasyon: Plaka", {{"-benim", {{"username", "Eski"}, {"score", 81}, {"time", 500}}}}}});
            o.beforeStart = [](const std::filesystem::path& dir) {
                auto prefs = Prefs::open(dir.string());
                // This key has to match the one in the server's tree, or the rename would go to
                // other records.
                prefs->setString("UserKey", "-benim");
                // A stored best is found under the mode's title with "score" or "time" joined
                // straight on. The time is text padded with zeros: "000500" here is 500 in the
                // cloud record.
                prefs->setInt("Bul: Şehir Adı (Kolay)score", 10);
                prefs->setString("Bul: Şehir Adı (Kolay)time", "000500");
                // For this mode a time is stored without a score, though its cloud record has a
                // score of 81.
                prefs->setString("Eliminasyon: Plaka" "time", "000500");
            };
        }
        GameHarness game(o);
        const auto& find = game.gm().gameModesFind;
        const auto& elimination = game.gm().gameModesElimination;
        // The titles seeded above are written out by hand; these checks tie them to the indexes
        // used below.
        ASSERT_EQ(find[0], "Bul: Şehir Adı (Kolay)");
        ASSERT_EQ(elimination[1], "Eliminasyon: Plaka");

        openAndType(game, "Deniz Su");
        game.press("usernameOkButton");
        EXPECT_FALSE(game.isShown("changeUsernamePanel"));
        EXPECT_EQ(game.text("textUsername"), "Deniz Su");
        EXPECT_EQ(game.prefs().getString("Username"), "Deniz Su");

        if (!uploaded) {
            // Some frames have to pass first, or an unwanted request might not have been sent yet.
            game.run(0.5f);
            EXPECT_TRUE(server.requests().empty());
            continue;
        }
        // The uploads finish some time after the confirmation, so frames are run until both names
        // have arrived.
        ASSERT_TRUE(game.waitFor([&] {
            return server.valueAt(find[0] + "/-benim/username") == "Deniz Su" &&
                   server.valueAt(elimination[1] + "/-benim/username") == "Deniz Su";
        }));
        // A PUT replaces what is stored at its path, so the score has to survive the rename.
        EXPECT_EQ(server.valueAt(find[0] + "/-benim/score"), 10);
        for (const auto& r : server.requests()) EXPECT_EQ(r.method, "PUT") << "a rename reads nothing: " << r.path;
        // A mode the player has no record in must not gain one through the rename.
        EXPECT_TRUE(server.valueAt(find[1]).is_null());
    }
}

// Offline, a new best is queued with the old name and the player renames; at the next start,
// online, every record of the player carries the new name, each sent once.
TEST(Username, ARenameOfflineReachesEveryRecordAtTheNextStartOnline) {
    StandInServer server;
    // The address is read while the server is down, and the same one is used after the restart,
    // when the server is up again.
    server.stop();
    GameHarness::Options o;
    o.databaseUrl = server.url();
    o.beforeStart = [](const std::filesystem::path& dir) {
        auto prefs = Prefs::open(dir.string());
        prefs->setString("UserKey", "-benim");
        prefs->setString("Username", "Eski");
        prefs->setInt("Bul: Şehir Adı (Kolay)score", 10);
        prefs->setString("Bul: Şehir Adı (Kolay)time", "000500");
    };
    GameHarness game(o);
    // Copies, not references: the restart below destroys the game that owns these titles.
    const std::string delivered = game.gm().gameModesFind[0], queued = game.gm().gameModesFind[3];
    // With the server down this record cannot be delivered, so it waits under the old name while
    // the player renames.
    game.gm().databaseHandler->writeUser(queued, "Eski", 10, 700);
    openAndType(game, "Yeni");
    game.press("usernameOkButton");
    game.run(0.3f);

    // The new run has its first frame before the server is back, so delivery must also work when
    // the connection comes slightly late.
    game.restart();
    server.start();
    ASSERT_TRUE(game.waitFor([&] {
        return server.valueAt(delivered + "/-benim/username") == "Yeni" && server.valueAt(queued + "/-benim/username") == "Yeni";
    }));
    // Extra frames give a second, unwanted upload the chance to show before the requests are
    // counted.
    game.run(0.3f);
    // The 700 comes from the queued best, and the old name queued with it has been replaced.
    EXPECT_EQ(server.valueAt(queued + "/-benim"), (json{{"username", "Yeni"}, {"score", 10}, {"time", 700}}));
    // The server started with no records, so this one was rebuilt from the stored score of 10 and
    // the time "000500".
    EXPECT_EQ(server.valueAt(delivered + "/-benim"), (json{{"username", "Yeni"}, {"score", 10}, {"time", 500}}));
    for (const auto& title : {delivered, queued}) EXPECT_EQ(server.count("PUT", "/" + title + "/-benim"), 1) << title;
    // One PUT for each of the two modes, and no reads beside them.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(Username, NamesAreTakenExactlyAsTyped) {
    // The field lets no more than the counter's maximum through; one without that limit shows
    // the longer count, and the name is still accepted.
    for (const std::string name : {" Ali ", "\u200bAli", "Abdurrahmangazi1"}) {
        SCOPED_TRACE("[" + name + "]");
        GameHarness game;
        openAndType(game, name);
        game.press("usernameOkButton");
        EXPECT_EQ(game.prefs().getString("Username"), name);
    }
    GameHarness game;
    ASSERT_TRUE(game.press("usernameButton"));
    editor(game).inputField->characterLimit = 0;
    game.press("inputField");
    game.type("Abdurrahmangazi17");
    EXPECT_EQ(game.text("textCount"), "17/16");
    game.press("usernameOkButton");
    EXPECT_EQ(game.prefs().getString("Username"), "Abdurrahmangazi17");
}

TEST(Username, TheFieldHasTheKeyboardWhenTheDialogOpensAndEnterConfirmsAsOkDoes) {
    for (const std::string typed : {"", "Deniz"}) {
        SCOPED_TRACE("[" + typed + "]");
        GameHarness game;
        // Press and release now arrive in one frame, and the field must still have the focus after
        // it.
        game.setTapFrames(GameHarness::TapFrames::One);  // a quick tap, as a window delivers it
        ASSERT_TRUE(game.press("usernameButton"));
        // Nothing has pressed the field itself, unlike in openAndType.
        EXPECT_TRUE(editor(game).inputField->isFocused());
        EXPECT_TRUE(game.scene().input().textInputWanted()) << "a phone shows its keyboard";
        game.type(typed);
        game.key(Key::Enter);
        if (typed.empty()) {
            EXPECT_TRUE(game.isShown("changeUsernamePanel"));
            EXPECT_EQ(editor(game).line->color, editor(game).errorColor);
            EXPECT_EQ(game.prefs().getString("Username"), "");
            // The field still has the keyboard for the next try.
            game.type("Su");
            game.key(Key::Enter);
        }
        // Both cases end with a confirmed name; the empty one gets there at its second try.
        const std::string name = typed.empty() ? "Su" : typed;
        EXPECT_FALSE(game.isShown("changeUsernamePanel"));
        EXPECT_EQ(game.text("textUsername"), name);
        EXPECT_EQ(game.prefs().getString("Username"), name);

        ASSERT_TRUE(game.press("usernameButton"));
        EXPECT_TRUE(editor(game).inputField->isFocused()) << "and again at every opening";
    }
}

TEST(Username, APhonesKeyboardFillsTheFieldThroughThePagesEditorAndItsEnterConfirms) {
    GameHarness game;
    ASSERT_TRUE(game.press("usernameButton"));
    const TextInputRequest& asked = game.scene().input().textInput();
    EXPECT_TRUE(asked.wanted) << "the page's editor opens with the dialog";
    EXPECT_EQ(asked.rect, uiScreenRect(*game.find("inputField"))) << "laid over the field";
    EXPECT_EQ(asked.limit, 16);
    game.edit({"Çağ", 5});
    EXPECT_EQ(game.text("textCount"), "3/16");
    // The last letters and Enter arrive together, as the page hands them over at one frame.
    game.edit({"Çağrı Şahin", 15}, {Key::Enter});
    EXPECT_FALSE(game.isShown("changeUsernamePanel"));
    EXPECT_FALSE(game.scene().input().textInputWanted()) << "the keyboard closes with the dialog";
    EXPECT_EQ(game.text("textUsername"), "Çağrı Şahin");
    EXPECT_EQ(game.prefs().getString("Username"), "Çağrı Şahin");
}

TEST(Username, CancelKeepsTheTypedTextForNextTimeAndChangesNothingElse) {
    GameHarness game;
    // Compared with itself later, so the test does not depend on what the menu shows for a player
    // without a name.
    const std::string before = game.text("textUsername");
    openAndType(game, "Yeni");
    game.press("usernameCancelButton");
    EXPECT_FALSE(game.isShown("changeUsernamePanel"));
    EXPECT_EQ(game.text("textUsername"), before);
    EXPECT_EQ(game.prefs().getString("Username"), "");

    ASSERT_TRUE(game.press("usernameButton"));
    // The reopened field still has the cancelled text, and the counter agrees with it at 4.
    EXPECT_EQ(editor(game).inputField->text(), "Yeni");
    EXPECT_EQ(game.text("textCount"), "4/16");
}

}  // namespace
}  // namespace ilavi::test
