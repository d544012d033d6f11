// The real program on a data folder whose stores it cannot use, playing a perfect game by script
// as a player would. A limit on the size of files makes writes fail as on a full disk, which the
// game says, instead of ending it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/DbTesting.h"
#include "tests/support/Program.h"

namespace ilavi::test {
namespace {

namespace fs = std::filesystem;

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
