// The real program, run as a user would run it with no display: exit statuses, messages and
// the screenshot it writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/storage/InstanceLock.h"

namespace ilavi {
namespace {

namespace fs = std::filesystem;

class AppBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ilavi-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program (the build's, unless another is named) in the test's folder with no
    // display; returns its exit status.
    int run(const std::string& args, const std::string& env = "", const fs::path& program = ILAVI_BINARY) {
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ILAVI_DATABASE_URL " + env + " '" +
                                    program.string() + "' " + args + " >out.txt 2>err.txt";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    fs::path dir;
};

// Width and height from a PNG's IHDR, or 0x0 when it is not a PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& png) {
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

TEST_F(AppBinary, HeadlessFramesEndInAScreenshot) {
    ASSERT_EQ(run("--headless --frames 5 --screenshot out.png --data-dir data"), 0) << read("err.txt");
    EXPECT_EQ(pngSize(read("out.png")), (std::pair{1280u, 720u}));
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    // Nothing set yet, nothing stored: a first start has no preferences store to make.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite"));

    ASSERT_EQ(run("--headless --window 320x180 --screenshot small.bmp --data-dir data"), 0) << read("err.txt");
    EXPECT_EQ(read("small.bmp").substr(0, 2), "BM");
}

TEST_F(AppBinary, AScriptDrivesTheRunAndDecidesItsStatus) {
    write("good.script", "frames 2\nclick 10 10\nscreen 400 300\nscreenshot mid.png\nwait 0.1\n");
    ASSERT_EQ(run("--headless --script good.script --screenshot end.png --data-dir data"), 0) << read("err.txt");
    EXPECT_EQ(pngSize(read("mid.png")), (std::pair{400u, 300u}));
    EXPECT_EQ(pngSize(read("end.png")), (std::pair{400u, 300u}));

    write("bad.script", "wait 1\n\nclick ten 10\nhop\n");
    EXPECT_EQ(run("--headless --script bad.script --screenshot never.png --data-dir data"), 2);
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("bad.script:3: click X Y: \"ten\" is not a number"), std::string::npos) << err;
    EXPECT_NE(err.find("bad.script:4: unknown command \"hop\""), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "never.png")) << "a bad script runs no frame";

}

// A script that is not a readable file of a sane size would run nothing, or be read for ever.
TEST_F(AppBinary, AScriptThatIsNoFileIsABadOption) {
    fs::create_directories(dir / "folder.script");
    write("huge.script", std::string((1u << 20) + 1, '\n'));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.script", "--script missing.script does not exist"},
        {"folder.script", "--script folder.script is not a regular file"},
        {"/dev/zero", "--script /dev/zero is not a regular file"},
        {"huge.script", "--script huge.script is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(run(std::string("--headless --script ") + c.file + " --screenshot never.png --data-dir data"), 2);
        EXPECT_NE(read("err.txt").find(c.message), std::string::npos) << read("err.txt");
        EXPECT_FALSE(fs::exists(dir / "never.png"));
    }
}

// The map is the game: a damaged one in the program's assets stops the start with a message
// naming it, before anything is made, rather than showing an empty sea. The assets are the
// program's own: a folder of the working directory is not asked.
TEST_F(AppBinary, AMapThatCannotBeReadStopsTheStart) {
    std::ifstream shipped(fs::path(ILAVI_SOURCE_DIR) / "assets/map/provinces.bin", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 1000u);
    fs::create_directories(dir / "copy/assets/map");
    fs::copy_file(ILAVI_BINARY, dir / "copy/ilavi");
    fs::create_directories(dir / "assets/map");
    write("assets/map/provinces.bin", whole);  // a good map in the working directory changes nothing
    for (const std::string& bytes : {std::string(), whole.substr(0, whole.size() / 2), whole + "x"}) {
        SCOPED_TRACE(bytes.size());
        write("copy/assets/map/provinces.bin", bytes);
        EXPECT_EQ(run("--headless --frames 1 --screenshot never.png --data-dir data", "", dir / "copy/ilavi"), 1);
        EXPECT_NE(read("err.txt").find("the map cannot be read (" + (dir / "copy/assets/map/provinces.bin").string() +
                                       " is damaged)"),
                  std::string::npos)
            << read("err.txt");
        EXPECT_FALSE(fs::exists(dir / "never.png"));
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
    // Moved away from every assets folder, the program says where it looked.
    fs::remove_all(dir / "copy/assets");
    EXPECT_EQ(run("--headless --frames 1 --screenshot never.png --data-dir data", "", dir / "copy/ilavi"), 1);
    EXPECT_NE(read("err.txt").find("the game's assets are missing: no folder " + (dir / "copy/assets").string()),
              std::string::npos)
        << read("err.txt");
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// cmake --install makes a game that runs wherever its prefix is moved, from its own installed
// assets (a damaged installed map stops it: it reads no other), and installs the board beside it.
TEST_F(AppBinary, AnInstalledGameRunsWhereverItsFolderIsMoved) {
    const std::string install = "'" + std::string(ILAVI_CMAKE) + "' --install '" + std::string(ILAVI_BUILD_DIR) +
                                "' --prefix '" + (dir / "prefix").string() + "' >install.txt 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << read("install.txt");
    fs::rename(dir / "prefix", dir / "moved");
    const fs::path program = dir / "moved/bin/ilavi";
    EXPECT_TRUE(fs::is_regular_file(dir / "moved/bin/ilavi-board"));

    ASSERT_EQ(run("--headless --frames 3 --screenshot out.png --data-dir data", "", program), 0) << read("err.txt");
    EXPECT_EQ(pngSize(read("out.png")), (std::pair{1280u, 720u}));
    EXPECT_EQ(read("err.txt").find("font"), std::string::npos) << "the installed fonts are found: " << read("err.txt");

    const fs::path map = dir / "moved/share/ilavi/assets/map/provinces.bin";
    fs::resize_file(map, fs::file_size(map) / 2);
    EXPECT_EQ(run("--headless --frames 1 --data-dir data", "", program), 1);
    EXPECT_NE(read("err.txt").find(map.lexically_normal().string()), std::string::npos) << read("err.txt");
}

// A second start on a data folder a game is using leaves it to that game, says so and ends
// well; another folder is no obstacle, and a killed game leaves no lock behind.
TEST_F(AppBinary, OneGameAtATimeOnADataFolder) {
    write("long.script", "frames 1\nsleep 30\n");
    fs::create_directories(dir / "data");
    const std::string first = "cd '" + dir.string() + "' && { '" + std::string(ILAVI_BINARY) +
                              "' --headless --script long.script --data-dir data >first.txt 2>&1 & echo $! >first.pid; }";
    ASSERT_EQ(std::system(first.c_str()), 0);
    const int pid = std::stoi(read("first.pid"));
    // Ended whatever happens below, so that a failure leaves no game running.
    struct Ended {
        int pid;
        ~Ended() { ::kill(pid, SIGKILL); }
    } firstGame{pid};
    const auto waitUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) ::usleep(20000);
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return InstanceLock::acquire((dir / "data").string()) == nullptr; })) << read("first.txt");

    EXPECT_EQ(run("--headless --frames 1 --screenshot second.png --data-dir data"), 0);
    EXPECT_NE(read("err.txt").find("already running with the data folder"), std::string::npos) << read("err.txt");
    EXPECT_FALSE(fs::exists(dir / "second.png")) << "the second start runs no frame";
    EXPECT_EQ(run("--headless --frames 1 --screenshot other.png --data-dir other"), 0) << read("err.txt");
    EXPECT_TRUE(fs::exists(dir / "other.png"));

    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return InstanceLock::acquire((dir / "data").string()) != nullptr; }));
    EXPECT_EQ(run("--headless --frames 1 --screenshot third.png --data-dir data"), 0) << read("err.txt");
    EXPECT_TRUE(fs::exists(dir / "third.png"));
}

TEST_F(AppBinary, AWindowShowsTheMenuItsSceneBuiltWhileTheWindowOpened) {
    // SDL's off-screen display: a real window, drawn as on a machine without a GPU.
    write("menu.script", "frames 3\nexpect-active startFind1 true\nscreenshot menu.png\nquit\n");
    ASSERT_EQ(run("--window 640x360 --script menu.script --data-dir data", "SDL_VIDEODRIVER=offscreen"), 0)
        << read("err.txt");
    EXPECT_EQ(pngSize(read("menu.png")), (std::pair{640u, 360u}));
}

TEST_F(AppBinary, BadOptionsAndHelp) {
    EXPECT_EQ(run("--window big"), 2);
    EXPECT_NE(read("err.txt").find("--window needs WIDTHxHEIGHT"), std::string::npos) << read("err.txt");
    EXPECT_EQ(run("--database-auth hunter2-token --frames none"), 2);
    EXPECT_EQ(read("err.txt").find("hunter2"), std::string::npos);

    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(read("out.txt").find("--headless"), std::string::npos);

    // Only the X11 driver is allowed, so that the missing display fails the same way everywhere.
    EXPECT_EQ(run("--frames 1 --data-dir data", "SDL_VIDEODRIVER=x11"), 1) << "a window needs a display";
    EXPECT_NE(read("err.txt").find("--headless runs without a display"), std::string::npos) << read("err.txt");
}

}  // namespace
}  // namespace ilavi
