// İl Avı in a browser page: the page passes the options as arguments (its data folder, the
// script it fetched, a seed). A script's end is told in the page's title, "ilavi: ok" or
// "ilavi: failed: " and what the desktop program prints, for whoever drives the page.
#include <emscripten.h>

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ilavi::ParsedOptions parsed = ilavi::parseOptions(args, ilavi::processEnvironment);
    if (!parsed.ok()) {
        std::cerr << "ilavi: " << parsed.error << '\n';
        setTitle("ilavi: failed: " + parsed.error);
        return 2;
    }
    // Both outlive main: the page's frames use them after it has returned.
    static KeptErrors kept;
    static std::ostream errors(&kept);
    static const bool scripted = !parsed.options.scriptFile.empty();
    return ilavi::runGame(parsed.options, errors, [](int status) {
        if (!scripted) return;
        std::string message = kept.text;
        while (!message.empty() && message.back() == '\n') message.pop_back();
        setTitle(status == 0 ? "ilavi: ok" : "ilavi: failed: " + message);
    });
}
