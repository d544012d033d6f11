// The page's share: called within the player's tap (the page runs the frame of a touch's or a
// click's release at once, platform/web/page/keyboard.js), so the browser lets it open its
// share sheet or write the clipboard. The sheet or the clipboard answers later, by a promise;
// the game reads the answer of the latest share each frame.
#include <emscripten.h>

#include "platform/sdl/SdlShare.h"

// The outcomes' numbers, as ShareOutcome orders them.
EM_JS(void, ilavi_share_start, (const char* utf8), {
  const text = UTF8ToString(utf8);
  const state = (Module.ilaviShare = Module.ilaviShare || { turn: 0, outcome: 0 });
  const turn = ++state.turn;
  const answer = function (outcome) { if (state.turn === turn) state.outcome = outcome; };
  state.outcome = 0;
  // Without the Clipboard API (a page that is no secure context), a hidden box's selection is
  // copied, which a browser allows within a gesture.
  const copyFromBox = function () {
    const box = document.createElement("textarea");
    box.value = text;
    box.setAttribute("readonly", "");
    box.style.cssText = "position: fixed; top: 0; left: 0; width: 1px; height: 1px; opacity: 0; font-size: 16px;";
    const focused = document.activeElement;
    document.body.appendChild(box);
    box.select();
    let copied = false;
    try { copied = document.execCommand("copy"); } catch (e) { copied = false; }
    box.remove();
    if (focused && focused.focus) focused.focus({ preventScroll: true });
    return copied;
  };
  const copy = function () {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { answer(2); },
                                               function () { answer(copyFromBox() ? 2 : 4); });
    } else {
      answer(copyFromBox() ? 2 : 4);
    }
  };
  const data = { text: text };
  let sheet = typeof navigator.share === "function";
  try { if (sheet && navigator.canShare) sheet = navigator.canShare(data); } catch (e) { sheet = false; }
  if (!sheet) return copy();
  try {
    navigator.share(data).then(function () { answer(1); }, function (e) {
      // Closed by the player: nothing went wrong. Refused (a browser that allows no sheet
      // here, or not now): the clipboard instead.
      if (e && e.name === "AbortError") answer(3); else copy();
    });
  } catch (e) {
    copy();
  }
});

EM_JS(int, ilavi_share_outcome, (void), {
  return Module.ilaviShare ? Module.ilaviShare.outcome : 0;
});

// The page's address without its query or fragment: a script's name, a seed or anything
// else the address bar carries is no one else's business.
EM_JS(int, ilavi_page_address, (char* out, int size), {
  const address = location.origin + location.pathname;
  stringToUTF8(address, out, size);
  return lengthBytesUTF8(address);
});

namespace ilavi {

void SdlShare::share(const std::string& text) {
    outcome_ = ShareOutcome::Waiting;
    ilavi_share_start(text.c_str());
}

ShareOutcome SdlShare::outcome() {
    switch (ilavi_share_outcome()) {
        case 1: return ShareOutcome::Shared;
        case 2: return ShareOutcome::Copied;
        case 3: return ShareOutcome::Cancelled;
        case 4: return ShareOutcome::Failed;
        default: return ShareOutcome::Waiting;
    }
}

std::string SdlShare::pageAddress() const {
    char address[1024];
    const int length = ilavi_page_address(address, sizeof address);
    if (length <= 0 || length >= static_cast<int>(sizeof address)) return {};
    return std::string(address, static_cast<std::size_t>(length));
}

}  // namespace ilavi
