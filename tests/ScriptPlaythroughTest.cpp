// Whole games played by the real program from scripts, headless, each checking itself with
// expect-… lines: an easy find game to its end button; an elimination game by name to its
// record on both leaderboards. Each is played twice: with every tap's press and release in
// frames of their own, and with both in one frame, as a window delivers a quick tap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(ScriptPlaythrough, WholeGamesPlayThroughTheProgram) {
    for (const char* name : {"find_easy.script", "elimination_names.script"}) {
        for (const char* clickFrames : {"2", "1"}) {
            SCOPED_TRACE(std::string(name) + ", taps in " + clickFrames + " frame(s)");
            const fs::path dir = fs::temp_directory_path() / ("ilavi-script-" + std::to_string(::getpid()));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path script = dir / name;
            std::ofstream(script) << "click-frames " << clickFrames << '\n'
                                  << read(fs::path(ILAVI_SOURCE_DIR) / "tests" / "scripts" / name);
            const std::string command = "cd '" + dir.string() +
                                        "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ILAVI_DATABASE_URL '" +
                                        std::string(ILAVI_BINARY) + "' --headless --seed 3 --data-dir data --script '" +
                                        script.string() + "' >out.txt 2>err.txt";
            const int raw = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name << ": " << read(dir / "err.txt");
            fs::remove_all(dir);
        }
    }
}
