// İl Avı in a browser page: the page passes the options as arguments (its data folder, the
// script it fetched, a seed) and the leaderboard's settings as the file /config.json.
// A script's end is told in the page's title, "ilavi: ok" or "ilavi: failed: " and what the
// desktop program prints, for whoever drives the page.
#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PageConfig.h"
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

// The page's config.json (the page writes <origin>/board there when the host names no service
// and has a board), read whole; empty when there is none.
std::string configText() {
    std::ifstream in("/config.json", std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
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
    const std::string origin = pageOrigin();
    // A config.json that is wrong in any way leaves the leaderboard in the page, and says why.
    const ilavi::PageConfig config = ilavi::readPageConfig(configText(), origin);
    if (!config.logLine.empty()) std::cerr << "ilavi: " << config.logLine << '\n';
    std::vector<std::string> args = config.options;
    args.insert(args.end(), argv + 1, argv + argc);
    ilavi::ParsedOptions parsed = ilavi::parseOptions(args, ilavi::processEnvironment, origin);
    parsed.options.configNotice = config.notice;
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
