// İl Avı in a browser page: the page passes the options as arguments (its data folder, the
// script it fetched, a seed) and the hosted leaderboard's settings as the file /config.json.
// A script's end is told in the page's title, "ilavi: ok" or "ilavi: failed: " and what the
// desktop program prints, for whoever drives the page.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"

namespace {

// Writes to the console's error stream and keeps a copy for the title.
class KeptErrors : public std::streambuf {
public:
    std::string text;

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        text += static_cast<char>(c);
        std::cerr.put(static_cast<char>(c));
        return c;
    }
};

void setTitle(const std::string& title) { EM_ASM({ document.title = UTF8ToString($0); }, title.c_str()); }

void tellPlayer(const char* text) {
    EM_ASM({
        const note = document.getElementById("problem");
        note.textContent = UTF8ToString($0);
        note.style.display = "flex";
    }, text);
}

// The leaderboard's service from the page's config.json, as the options the desktop takes:
// {"databaseUrl": ..., "databaseAuth": ...} for the hosted database, {"boardUrl": ...} for our
// own board (the page writes <origin>/board there when the host names none and has one); none
// when the page has none. The token is never printed.
std::vector<std::string> configOptions() {
    std::ifstream in("/config.json", std::ios::binary);
    if (!in) return {};
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    const auto text = [&](const char* name) -> std::string {
        const auto it = config.is_object() ? config.find(name) : config.end();
        return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (const std::string board = text("boardUrl"); !board.empty() && text("databaseUrl").empty())
        return {"--board-url", board};
    const std::string url = text("databaseUrl");
    if (url.empty()) {
        std::cerr << "ilavi: config.json names no databaseUrl or boardUrl; the leaderboard is kept in the page\n";
        return {};
    }
    std::vector<std::string> options{"--database-url", url};
    if (const std::string token = text("databaseAuth"); !token.empty()) {
        options.push_back("--database-auth");
        options.push_back(token);
    }
    return options;
}

// The page's own origin ("http://192.168.1.5:8090"), where a board may be plain http; its
// length in bytes, which is more than `size` - 1 when it did not fit.
EM_JS(int, ilavi_page_origin, (char* out, int size), {
  stringToUTF8(location.origin, out, size);
  return lengthBytesUTF8(location.origin);
});

std::string pageOrigin() {
    char origin[512];
    const int length = ilavi_page_origin(origin, sizeof origin);
    return length > 0 && length < static_cast<int>(sizeof origin) ? std::string(origin, static_cast<std::size_t>(length))
                                                                   : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = configOptions();
    args.insert(args.end(), argv + 1, argv + argc);
    ilavi::ParsedOptions parsed = ilavi::parseOptions(args, ilavi::processEnvironment, pageOrigin());
    if (!parsed.ok()) {
        std::cerr << "ilavi: " << parsed.error << '\n';
        setTitle("ilavi: failed: " + parsed.error);
        tellPlayer("İl Avı başlatılamadı: sayfanın ayarları hatalı. Ayrıntılar tarayıcının konsolunda.");
        return 2;
    }
    // Both outlive main: the page's frames use them after it has returned.
    static KeptErrors kept;
    static std::ostream errors(&kept);
    static const bool scripted = !parsed.options.scriptFile.empty();
    const int status = ilavi::runGame(parsed.options, errors, [](int status) {
        if (!scripted) return;
        std::string message = kept.text;
        while (!message.empty() && message.back() == '\n') message.pop_back();
        setTitle(status == 0 ? "ilavi: ok" : "ilavi: failed: " + message);
    });
    // A page that could not start (its map unreadable, no canvas) says so instead of staying blank.
    if (status != 0) tellPlayer("İl Avı başlatılamadı. Ayrıntılar tarayıcının konsolunda.");
    return status;
}
