// The command line: what each option sets, what the environment fills in, and the message a
// bad value gets (which never shows the database token); and the page's config.json, which a
// browser's game starts from.
#include "app/Options.h"
#include "app/PageConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ilavi {
namespace {

using Env = std::map<std::string, std::string>;

// Parses a command line against a map standing for the environment, so a variable set on the
// machine running the tests cannot reach parseOptions through this lookup. It passes no page
// origin, so tests that depend on one call parseOptions directly.
ParsedOptions parse(const std::vector<std::string>& args, const Env& env = {}) {
    // The lookup holds env by reference, and a defaulted env is a temporary that dies at the end
    // of the caller's full expression, so the lookup must not outlive this call.
    return parseOptions(args, [&](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        // An absent variable is nullopt, which keeps it distinct from a variable that is set but
        // empty.
        if (it == env.end()) return std::nullopt;
        return it->second;
    });
}

// Each row is parsed afresh, so no option carries over from one row to the next. Besides single
// options the rows fix some rules: a repeated option takes its last value (--frames 2, then 9,
// gives 9), --name=value equals --name value, and an option given as empty still beats the
// environment, so --database-url "" leaves databaseUrl empty although ILAVI_DATABASE_URL is set.
TEST(AppOptions, DefaultsAndWhatEachOptionSets) {
    const struct Case {
        std::vector<std::string> args;
        Env env;
        // A predicate per row lets it check just the fields it is about; fields it does not
        // mention can change without failing it.
        std::function<bool(const Options&)> expect;
    } cases[] = {
        {{}, {},
         [](const Options& o) {
             // 0 works as the mark for "no frame count given" because --frames itself refuses 0,
             // as the bad-value table below checks.
             return o.dataDir.empty() && o.databaseUrl.empty() && o.windowWidth == 1280 && o.windowHeight == 720 &&
                    !o.headless && !o.fullscreen && o.frames == 0 && !o.seed && !o.help;
         }},
        {{"--headless", "--frames", "5", "--screenshot", "out.png", "--script", "s.txt"}, {},
         [](const Options& o) {
             // The test creates neither file, so parsing must keep the names as text without
             // needing s.txt to exist.
             return o.headless && o.frames == 5 && o.screenshotFile == "out.png" && o.scriptFile == "s.txt";
         }},
        {{"--window", "800x600", "--fullscreen"}, {},
         [](const Options& o) { return o.windowWidth == 800 && o.windowHeight == 600 && o.fullscreen; }},
        {{"--window=1024x576", "--frames=3"}, {},
         [](const Options& o) { return o.windowWidth == 1024 && o.frames == 3; }},
        {{"--frames", "2", "--frames", "9"}, {}, [](const Options& o) { return o.frames == 9; }},
        {{"--data-dir", "saves/x y"}, {}, [](const Options& o) { return o.dataDir == "saves/x y"; }},
        {{"--seed", "18446744073709551615"}, {}, [](const Options& o) { return o.seed == UINT64_MAX; }},
        {{"--privacy-url", "https://example.org/gizlilik", "--store-url", "http://example.org/"}, {},
         [](const Options& o) {
             // These two addresses may be plain http on any host, unlike the database and board
             // addresses, which need https outside loopback and the page's own origin.
             return o.privacyUrl == "https://example.org/gizlilik" && o.storeUrl == "http://example.org/";
         }},
        {{"--help"}, {}, [](const Options& o) { return o.help; }},
        // Command line over environment over defaults.
        {{}, {{"ILAVI_DATABASE_URL", "https://db.example.org"}, {"ILAVI_DATABASE_AUTH", "envtoken"}},
         [](const Options& o) { return o.databaseUrl == "https://db.example.org" && o.databaseAuth == "envtoken"; }},
        {{"--database-url", "https://cli.example.org", "--database-auth", "clitoken"},
         {{"ILAVI_DATABASE_URL", "https://db.example.org"}, {"ILAVI_DATABASE_AUTH", "envtoken"}},
         [](const Options& o) { return o.databaseUrl == "https://cli.example.org" && o.databaseAuth == "clitoken"; }},
        {{"--database-url", "http://127.0.0.1:8080"}, {},
         [](const Options& o) { return o.databaseUrl == "http://127.0.0.1:8080"; }},
        {{"--database-url", ""}, {{"ILAVI_DATABASE_URL", "https://db.example.org"}},
         [](const Options& o) { return o.databaseUrl.empty(); }},
        // Our own board, from the command line or the environment; what the command line names
        // (a board or the hosted database) wins over either in the environment.
        {{"--board-url", "https://board.example.org/board"}, {},
         [](const Options& o) { return o.boardUrl == "https://board.example.org/board" && o.databaseUrl.empty(); }},
        {{}, {{"ILAVI_BOARD_URL", "http://127.0.0.1:8090/board"}},
         [](const Options& o) { return o.boardUrl == "http://127.0.0.1:8090/board" && o.databaseUrl.empty(); }},
        {{"--database-url", "https://cli.example.org"}, {{"ILAVI_BOARD_URL", "https://board.example.org"}},
         [](const Options& o) { return o.databaseUrl == "https://cli.example.org" && o.boardUrl.empty(); }},
        {{"--board-url", "https://board.example.org"}, {{"ILAVI_DATABASE_URL", "https://db.example.org"}},
         [](const Options& o) { return o.boardUrl == "https://board.example.org" && o.databaseUrl.empty(); }},
    };
    for (const auto& c : cases) {
        ParsedOptions p = parse(c.args, c.env);
        // ASSERT ends the whole test at the first row that fails to parse, since its options would
        // mean nothing; the EXPECT below lets later rows run, so one pass can report several wrong
        // values.
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_TRUE(c.expect(p.options)) << ::testing::PrintToString(c.args);
    }
}

// Rows sit on the edges of what is taken: a missing half, a capital X and a size under 64 are all
// refused for --window. --frames 99999999999 must be refused, not wrapped: cut to 32 bits it would
// become 1215752191, which looks like a valid count.
TEST(AppOptions, BadValuesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        // A bad value can come from here with no arguments at all; the message must then name the
        // variable, as the player typed no option to look for.
        Env env;
        // A fragment to be found anywhere in the error, so the wording around it may change
        // freely.
        const char* message;
    } cases[] = {
        {{"--window", "1280"}, {}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "1280x"}, {}, "got \"1280x\""},
        {{"--window", "x720"}, {}, "--window needs"},
        {{"--window", "1280X720"}, {}, "--window needs"},
        {{"--window", "10x10"}, {}, "from 64"},
        {{"--window", "99999x720"}, {}, "--window needs"},
        {{"--window", "-1280x720"}, {}, "--window needs"},
        {{"--window"}, {}, "--window needs a value"},
        {{"--frames", "0"}, {}, "--frames needs a whole number of frames, 1 or more"},
        {{"--frames", "1.5"}, {}, "--frames needs"},
        {{"--frames", "99999999999"}, {}, "--frames needs"},
        {{"--seed", "-3"}, {}, "--seed needs a whole number"},
        {{"--data-dir", ""}, {}, "--data-dir needs a folder"},
        {{"--privacy-url", "ftp://example.org"}, {}, "--privacy-url needs an http:// or https:// address"},
        {{"--store-url", "https://exa mple.org"}, {}, "--store-url needs"},
        {{"--database-url", "db.example.org"}, {}, "the database URL"},
        {{}, {{"ILAVI_DATABASE_URL", "not a url"}}, "ILAVI_DATABASE_URL"},
        {{"--database-url", "http://db.example.org"}, {}, "database address must use https"},
        {{"--database-url=HTTP://10.0.0.2:8080/"}, {}, "plain http:// is only for 127.0.0.1, localhost or [::1]"},
        {{"--database-url", "https://db.example.org/?auth=x"}, {}, "plain https address"},
        {{"--board-url", "http://192.168.1.5:8090/board"}, {}, "the board URL (--board-url or ILAVI_BOARD_URL)"},
        {{"--board-url", "https://b.example.org", "--database-url", "https://db.example.org"}, {},
         "name two leaderboards"},
        {{}, {{"ILAVI_BOARD_URL", "https://b.example.org"}, {"ILAVI_DATABASE_URL", "https://db.example.org"}},
         "name two leaderboards"},
        {{"--fullscreen=yes"}, {}, "--fullscreen takes no value"},
        {{"--fulscreen"}, {}, "unknown option --fulscreen"},
        {{"-x"}, {}, "unknown option -x"},
        {{"game.ilavi"}, {}, "unexpected argument \"game.ilavi\""},
    };
    for (const auto& c : cases) {
        ParsedOptions p = parse(c.args, c.env);
        // An empty error contains none of the fragments, so this also fails for a row that was
        // wrongly accepted.
        EXPECT_NE(p.error.find(c.message), std::string::npos)
            << ::testing::PrintToString(c.args) << " gave: \"" << p.error << "\"";
    }
}

// The page's own origin may hold a plain-http board, and only a board: a hosted database's
// token would cross the network in the clear.
TEST(AppOptions, PlainHttpIsTakenForABoardAtThePagesOwnOriginOnly) {
    const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    // Scheme, host and port with no path, the form in which parseOptions is given the page's
    // origin here.
    const std::string origin = "http://192.168.1.5:8090";
    // Host and port must match whole. The rows with port 80900 and with a longer name after 8090
    // both begin with the entire origin text, so a plain prefix comparison would wrongly take
    // them. The scheme matches in either case, and the path is free.
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--board-url", "http://192.168.1.5:8090/board"}, true},
        {{"--board-url", "http://192.168.1.5:8090"}, true},
        {{"--board-url", "HTTP://192.168.1.5:8090/board"}, true},
        {{"--board-url", "http://192.168.1.5:8091/board"}, false},
        {{"--board-url", "http://192.168.1.5:80900/board"}, false},
        {{"--board-url", "http://192.168.1.5:8090.evil.example/board"}, false},
        {{"--board-url", "http://192.168.1.55:8090/board"}, false},
        {{"--database-url", "http://192.168.1.5:8090/board"}, false},
    };
    for (const auto& c : cases) {
        ParsedOptions p = parseOptions(c.args, none, origin);
        EXPECT_EQ(p.ok(), c.ok) << ::testing::PrintToString(c.args) << ": " << p.error;
    }
    // Same host and port, but the page is on https, so an http board is another origin and stays
    // refused.
    EXPECT_FALSE(parseOptions({"--board-url", "http://192.168.1.5:8090/board"}, none, "https://192.168.1.5:8090").ok());
}

// Each line fails for a different reason with the token already on it. In the misspelt
// --databse-auth the token is part of the unknown argument itself, so the message may name the
// option only up to the equals sign.
TEST(AppOptions, NoMessageShowsTheDatabaseToken) {
    const std::vector<std::vector<std::string>> lines{
        {"--database-auth", "s3cr3t-token", "--frames", "x"},
        {"--database-auth=s3cr3t-token", "--bogus"},
        {"--databse-auth=s3cr3t-token"},
        {"--database-auth", "s3cr3t-token", "--database-url", "nope"},
    };
    for (const auto& args : lines) {
        ParsedOptions p = parse(args);
        // Without this, a line that parsed well would pass the search below with an empty error.
        EXPECT_FALSE(p.ok());
        // Looks for the start of the token only, so a message that shows it cut short fails too.
        EXPECT_EQ(p.error.find("s3cr3t"), std::string::npos) << p.error;
    }
}

// Whatever config.json holds, the game starts: a good file gives the options, a wrong one none
// (the leaderboard in the page) and a Turkish notice that names the problem, never the token.
TEST(PageConfigFile, AWrongFileOfAnyKindLeavesTheLeaderboardInThePageAndSaysWhy) {
    const std::string origin = "http://192.168.1.5:8090";
    const struct {
        const char* text;
        // The arguments in the exact order parseOptions would get them. An empty string in the
        // file adds none, and one bad field drops the good ones too: a valid databaseUrl beside a
        // databaseAuth that is an object gives an empty list.
        std::vector<std::string> options;
        const char* named;  // in the notice; nullptr: no notice
    } cases[] = {
        {"", {}, nullptr},
        {" \n", {}, nullptr},
        {"{}", {}, nullptr},
        {R"({"databaseUrl": ""})", {}, nullptr},
        {R"({"databaseUrl": "https://db.example", "databaseAuth": "tok-SECRET"})",
         {"--database-url", "https://db.example", "--database-auth", "tok-SECRET"}, nullptr},
        {R"({"boardUrl": "http://192.168.1.5:8090/board", "databaseAuth": ""})",
         {"--board-url", "http://192.168.1.5:8090/board"}, nullptr},
        {R"({"databaseUrl": "http://example.com", "databaseAuth": "tok-SECRET"})", {}, "databaseUrl https kullanmıyor"},
        {R"({"databaseUrl": "file:///etc/passwd"})", {}, "databaseUrl https:// ile başlamıyor"},
        {R"({"databaseUrl": "https://db.example/?auth=tok-SECRET"})", {}, "databaseUrl soru işareti"},
        {R"({"databaseUrl": "http://[::1]example.com/"})", {}, "databaseUrl içindeki sunucu adı geçersiz"},
        {R"({"boardUrl": "http://192.168.1.5:8091/board"})", {}, "boardUrl https kullanmıyor"},
        {R"({"databaseUrl": "https://db.example", "boardUrl": "https://board.example"})", {}, "hem databaseUrl hem boardUrl"},
        {R"({"databaseAuth": "tok-SECRET"})", {}, "databaseAuth var ama databaseUrl yok"},
        {R"({"databaseUrl": 5})", {}, "databaseUrl bir metin değil"},
        {R"({"databaseUrl": "https://db.example", "databaseAuth": {"token": "tok-SECRET"}})", {}, "databaseAuth bir metin değil"},
        {R"({"boardUrl": null})", {}, "boardUrl bir metin değil"},
        {R"(["https://db.example"])", {}, "bir JSON nesnesi değil"},
        {R"("https://db.example")", {}, "bir JSON nesnesi değil"},
        {R"({"databaseUrl": "https://db.example",)", {}, "geçerli bir JSON değil"},
        {"<!doctype html><title>İl Avı</title>", {}, "geçerli bir JSON değil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PageConfig config = readPageConfig(c.text, origin);
        EXPECT_EQ(config.options, c.options);
        // What the game then starts with, beside the page's own options: never a stop.
        EXPECT_TRUE(parseOptions(config.options, [](const std::string&) { return std::optional<std::string>(); }, origin).ok());
        // A file that is empty, blank or simply names no address is no mistake, so neither the
        // player nor the log is told anything.
        if (!c.named) {
            EXPECT_EQ(config.notice, "");
            EXPECT_EQ(config.logLine, "");
            continue;
        }
        EXPECT_NE(config.notice.find(c.named), std::string::npos) << config.notice;
        // Whatever the problem, the notice also tells the player that the leaderboard is kept on
        // this device.
        EXPECT_NE(config.notice.find("Liderlik tablosu bu cihazda tutuluyor."), std::string::npos) << config.notice;
        // The log line must hold something, or the searches below would prove nothing about it.
        EXPECT_NE(config.logLine, "");
        for (const std::string& shown : {config.notice, config.logLine}) {
            EXPECT_EQ(shown.find("tok-SECRET"), std::string::npos) << shown;
            // The named hosts in these rows share this word, so finding it means an address was
            // copied into the text.
            EXPECT_EQ(shown.find("example"), std::string::npos) << "an address in " << shown;
        }
    }
}

}  // namespace
}  // namespace ilavi
