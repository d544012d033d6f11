// Proves the web toolchain: a bare SDL2 page, built with the libraries of scripts/build-web-deps,
// that clears its canvas on every animation frame, draws one line of text with SDL2_ttf and
// opens an SQLite database in memory. The page's title tells a browser check how it went.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

struct Probe {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* text = nullptr;
    SDL_Rect textRect{};
    std::string report;
    int frames = 0;
};

void setTitle(const std::string& title) {
    EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}

int fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    setTitle("probe failed: " + what);
    return 1;
}

std::string openDatabase() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return {};
    std::string version;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sqlite_version()", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

void frame(void* arg) {
    auto& probe = *static_cast<Probe*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(probe.renderer, 24, 64, 112, 255);
    SDL_RenderClear(probe.renderer);
    SDL_RenderCopy(probe.renderer, probe.text, nullptr, &probe.textRect);
    SDL_RenderPresent(probe.renderer);
    // A browser check waits for frames drawn by the animation loop, not just the first one.
    if (++probe.frames == 30) setTitle("probe ok: " + probe.report);
}

}  // namespace

int main(int, char**) {
    static Probe probe;  // the animation loop runs on after main has given the page back
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return fail(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("bare SDL2 web", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 360, 0);
    probe.renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!probe.renderer) return fail(SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(probe.renderer, &info);

    TTF_Font* font = TTF_OpenFont("/DejaVuSans.ttf", 32);
    if (!font) return fail(TTF_GetError());
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, "İl Avı: Iğdır, Şanlıurfa, Çanakkale", SDL_Color{255, 255, 255, 255});
    if (!surface) return fail(TTF_GetError());
    probe.textRect = {20, 150, surface->w, surface->h};
    probe.text = SDL_CreateTextureFromSurface(probe.renderer, surface);
    SDL_FreeSurface(surface);
    TTF_CloseFont(font);

    const std::string sqlite = openDatabase();
    if (sqlite.empty()) return fail("sqlite");
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    const SDL_version* ttf = TTF_Linked_Version();
    probe.report = std::string("renderer ") + info.name + ", SDL " + std::to_string(sdl.major) + "." +
                   std::to_string(sdl.minor) + "." + std::to_string(sdl.patch) + ", SDL_ttf " +
                   std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." +
                   std::to_string(ttf->patch) + ", SQLite " + sqlite;
    emscripten_set_main_loop_arg(frame, &probe, 0, 1);
    return 0;
}
