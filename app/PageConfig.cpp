/*
 * Checks the text of a JSON settings file and turns it into command-line style arguments.
 * readPageConfig collects three optional strings, refuses contradictory combinations, then has the
 * address checked. The first problem discards everything and returns the result of wrong, which
 * carries no options, only a Turkish notice and an English log line.
 */
#include "app/PageConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "platform/db/DatabaseUrl.h"

namespace ilavi {

namespace {

using db::UrlProblem;

PageConfig wrong(const std::string& why, const std::string& english) {
    PageConfig c;
    c.notice = "Sayfanın ayarları kullanılamadı (config.json: " + why + "). Liderlik tablosu bu cihazda tutuluyor.";
    c.logLine = "config.json " + english + "; the leaderboard is kept in the page";
    return c;
}

// What is wrong with the address under `key`, in Turkish, or "".
std::string urlWords(const std::string& key, UrlProblem problem, bool board) {
    // With no default case a compiler can warn about an unhandled problem; the last return covers
    // a value not listed.
    switch (problem) {
        case UrlProblem::None: return {};
        case UrlProblem::Scheme: return key + " https:// ile başlamıyor";
        case UrlProblem::Extras: return key + " soru işareti, #, @, boşluk ya da ters eğik çizgi içeriyor";
        case UrlProblem::NoHost: return key + " bir sunucu adı içermiyor";
        case UrlProblem::BadHost: return key + " içindeki sunucu adı geçersiz";
        case UrlProblem::PlainHttp:
            return key + " https kullanmıyor (düz http yalnızca bu cihaz" + (board ? " ve sayfanın kendi adresi" : "") +
                   " için)";
    }
    return key + " kullanılamıyor";
}

}  // namespace

PageConfig readPageConfig(std::string_view text, std::string_view pageOrigin) {
    // True for empty text too, so a missing file gives no options and no notice.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) return {};
    // The false turns exceptions off: bad JSON comes back as a discarded value.
    const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
    if (config.is_discarded()) return wrong("geçerli bir JSON değil", "is not valid JSON");
    if (!config.is_object()) return wrong("bir JSON nesnesi değil", "is not a JSON object");
    std::string values[3];
    const char* const keys[3] = {"databaseUrl", "databaseAuth", "boardUrl"};
    for (int i = 0; i < 3; ++i) {
        const auto it = config.find(keys[i]);
        // A missing key leaves "", the same as an empty string; null is not a string and is
        // refused below.
        if (it == config.end()) continue;
        if (!it->is_string()) return wrong(std::string(keys[i]) + " bir metin değil", std::string("has a ") + keys[i] + " that is not a string");
        values[i] = it->get<std::string>();
    }
    const std::string &url = values[0], &token = values[1], &board = values[2];
    if (!url.empty() && !board.empty())
        return wrong("hem databaseUrl hem boardUrl verilmiş", "names both databaseUrl and boardUrl");
    PageConfig c;
    if (!board.empty()) {
        // Only a board is checked against the page's origin. A databaseAuth beside it is not
        // passed on.
        const UrlProblem problem = db::databaseUrlProblem(board, pageOrigin);
        if (problem != UrlProblem::None)
            return wrong(urlWords("boardUrl", problem, true), "has a boardUrl that is refused: " + db::databaseUrlError(board, pageOrigin));
        c.options = {"--board-url", board};
        return c;
    }
    if (url.empty()) {
        if (!token.empty()) return wrong("databaseAuth var ama databaseUrl yok", "has a databaseAuth but no databaseUrl");
        return c;
    }
    // The problem gives the Turkish words and databaseUrlError the English ones, so both calls
    // need the same arguments.
    const UrlProblem problem = db::databaseUrlProblem(url);
    if (problem != UrlProblem::None)
        return wrong(urlWords("databaseUrl", problem, false), "has a databaseUrl that is refused: " + db::databaseUrlError(url));
    // Name and value are separate entries, the form Parser::value reads from the next argument.
    c.options = {"--database-url", url};
    if (!token.empty()) {
        c.options.push_back("--database-auth");
        c.options.push_back(token);
    }
    return c;
}

}  // namespace ilavi
