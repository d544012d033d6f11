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

// The hosted leaderboard from the page's config.json, {"databaseUrl": ..., "databaseAuth": ...},
// as the options the desktop takes; none when the page has none. The token is never printed.
std::vector<std::string> configOptions() {
    std::ifstream in("/config.json", std::ios::binary);
    if (!in) return {};
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    const auto text = [&](const char* name) -> std::string {
        const auto it = config.is_object() ? config.find(name) : config.end();
        return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string url = text("databaseUrl");
    if (url.empty()) {
        std::cerr << "ilavi: config.json names no databaseUrl; the leaderboard is kept in the page\n";
        return {};
    }
    std::vector<std::string> options{"--database-url", url};
    if (const std::string token = text("databaseAuth"); !token.empty()) {
        options.push_back("--database-auth");
        options.push_back(token);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = configOptions();
    args.insert(args.end(), argv + 1, argv + argc);
    ilavi::ParsedOptions parsed = ilavi::parseOptions(args, ilavi::processEnvironment);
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
