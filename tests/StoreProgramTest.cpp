// The real program on a data folder whose stores it cannot use, playing a perfect game by script
// as a player would. Preferences that cannot be read or kept make no player key and send
// nothing (a key the next run cannot know would give the player a second identity), and the
// player is told; a limit on the size of files makes writes fail as on a full disk, which the
// game says, instead of ending it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/Prefs.h"
#include "tests/DbTesting.h"
#include "tests/support/PlayerUser.h"
#include "tests/support/Program.h"
#include "tests/support/StandInServer.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;

const char* const kCannotKeep = "Ayarlar kaydedilemiyor; bu oturumdaki değişiklikler saklanmayacak.";

// A whole easy find game, every answer right, with `first` checked on the first menu and `last`
// once the game is over; then a second of wall-clock time for any upload to go out.
std::string perfectGame(const std::string& first, const std::string& last) {
    std::ifstream in(fs::path(ILAVI_SOURCE_DIR) / "tests" / "scripts" / "find_easy.script");
    std::ostringstream game;
    game << in.rdbuf();
    return "frames 2\n" + first + "\n" + game.str() + "\n" + last + "\nsleep 1\nquit\n";
}

int playIn(const fs::path& root, const fs::path& data, const std::string& script, const std::vector<std::string>& more,
           const Program::Limits& limits, std::string& errors) {
    const fs::path file = root / "play.script";
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--seed", "3", "--data-dir", data.string(), "--script", file.string()};
    args.insert(args.end(), more.begin(), more.end());
    Program program(args, {}, limits);
    const int status = program.wait();
    errors = program.errorsSoFar();
    return status;
}

TEST(StoreProgram, PreferencesThatCannotBeKeptMakeNoPlayerKeyAndSendNothing) {
    struct Case {
        const char* what;
        bool storeThere;  // the player has played before (a name, no upload yet)
        std::function<void(const fs::path& data)> before;
        Program::Limits limits;
        std::string firstMenu;  // what the script checks on the first menu, and at the game's end
        std::string end;
        std::function<void(const fs::path& data)> after = {};
    };
    const std::string toldOnTheMenu = std::string("expect-text menuNoticeText ") + kCannotKeep;
    const auto readOnly = [](const fs::path& data) { fs::permissions(data, fs::perms(0555)); };
    const auto writable = [](const fs::path& data) { fs::permissions(data, fs::perms(0755)); };
    const Case cases[] = {
        {"a folder where the store's log goes", true, [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite-wal"); },
         {}, toldOnTheMenu, "", [](const fs::path& d) { fs::remove(d / "prefs.sqlite-wal"); }},
        {"a read-only folder", true, readOnly, {std::nullopt, playerUser()}, toldOnTheMenu, "", writable},
        {"a read-only folder, nothing stored yet", false, readOnly, {std::nullopt, playerUser()}, toldOnTheMenu, "", writable},
        {"a store file the player may not write", true,
         [](const fs::path& d) { fs::permissions(d / "prefs.sqlite", fs::perms(0444)); }, {std::nullopt, playerUser()},
         toldOnTheMenu, "", [](const fs::path& d) { fs::permissions(d / "prefs.sqlite", fs::perms(0644)); }},
        {"a full disk at the start", true, {}, {1, std::nullopt}, toldOnTheMenu, ""},
        // The store opens (there is none yet), and its first write is refused at the game's end.
        {"a full disk, nothing stored yet", false, {}, {1, std::nullopt}, "expect-active menuNotice false",
         "expect-active diskNotice true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const fs::path data = root.path() / "data";
        fs::create_directories(data);
        if (c.storeThere) Prefs::open(data.string())->setString("Username", "Zeynep");
        ASSERT_TRUE(handToPlayer(root.path(), data));
        if (c.before) c.before(data);
        StandInServer board;
        board.actAsBoard();

        std::string errors;
        const int status =
            playIn(root.path(), data, perfectGame(c.firstMenu, c.end), {"--board-url", board.url()}, c.limits, errors);
        EXPECT_EQ(status, 0) << errors;
        for (const auto& r : board.requests()) EXPECT_EQ(r.method, "GET") << "sent " << r.target;

        if (c.after) c.after(data);
        auto kept = Prefs::open(data.string());
        EXPECT_EQ(kept->getString("UserKey"), "") << "a player key the device may not know";
        if (c.storeThere) {
            EXPECT_EQ(kept->openNotice(), "");
            EXPECT_EQ(kept->getString("Username"), "Zeynep");
        }
    }
}

// A limit of 16 KiB on the files the game writes: the stores' writes fail as on a full disk and
// the game says so, where the system's SIGXFSZ would end it.
TEST(StoreProgram, AFileSizeLimitMakesWritesFailAndTheGameSaysSo) {
    TempDir root;
    const fs::path data = root.path() / "data";
    std::string errors;
    const int status = playIn(root.path(), data,
                              perfectGame("", "expect-contains diskNotice Diske yazılamadı (yer kalmamış olabilir); son "
                                              "sonuçlar ve ayarlar saklanmayacak."),
                              {}, {16 * 1024, std::nullopt}, errors);
    EXPECT_NE(status, 128 + SIGXFSZ) << "ended by the file-size limit";
    EXPECT_EQ(status, 0) << errors;
}

}  // namespace
}  // namespace ilavi::test
