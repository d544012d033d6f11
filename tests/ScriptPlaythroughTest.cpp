// Whole games played by the real program from scripts, headless, each checking itself with
// expect-… lines: an easy find game to its end button; an elimination game by name, and a tour
// of the smallest region by name and by plate, to their records on both leaderboards. Each is
// played twice: with every tap's press and release in frames of their own, and with both in one
// frame, as a window delivers a quick tap. And every screen finger-sized at two phones' sizes,
// at three pixels a point; the menu's places and the leaderboard's chooser on a phone and on a
// 1280×720 window too.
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

// Plays tests/scripts/NAME after the lines of `before`; a failure unless it ran and every check held.
void play(const char* name, const std::string& before) {
    const fs::path dir = fs::temp_directory_path() / ("ilavi-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / name;
    std::ofstream(script) << before << read(fs::path(ILAVI_SOURCE_DIR) / "tests" / "scripts" / name);
    const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ILAVI_DATABASE_URL '" +
                                std::string(ILAVI_BINARY) + "' --headless --seed 3 --data-dir data --script '" +
                                script.string() + "' >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << name << ": " << read(dir / "err.txt");
    fs::remove_all(dir);
}

}  // namespace

TEST(ScriptPlaythrough, WholeGamesPlayThroughTheProgram) {
    for (const char* name :
         {"find_easy.script", "elimination_names.script", "region_tour_names.script", "region_tour_plates.script"}) {
        for (const char* clickFrames : {"2", "1"}) {
            SCOPED_TRACE(std::string(name) + ", taps in " + clickFrames + " frame(s)");
            play(name, std::string("click-frames ") + clickFrames + "\n");
        }
    }
}

TEST(ScriptPlaythrough, EveryScreenIsFingerSizedOnAPhone) {
    for (const char* size : {"2532 1170", "2745 1236"}) {  // 844×390 and 915×412 points
        SCOPED_TRACE(size);
        play("phone_sizes.script", std::string("pixel-ratio 3\nscreen ") + size + "\n");
    }
    // The menu's places and the leaderboard's chooser, on a phone and on a desktop's window.
    for (const char* screen : {"pixel-ratio 3\nscreen 2532 1170\n", "screen 1280 720\n"}) {
        SCOPED_TRACE(screen);
        play("menu_choices.script", screen);
    }
}
