// The page's own text box for the game's focused text field (platform/sdl/SdlTextInputWeb.cpp):
// an invisible <input> laid over the field, so that a phone's on-screen keyboard, input methods
// and their compositions, paste and every Turkish letter reach the game as the browser edits
// them. The game takes the box's whole value and caret each frame and the box takes the
// game's text back whenever the game cleaned or cut it. Keys pressed in it stay there (SDL
// would read them a second time), all but Escape, which is the game's back; Enter confirms.
//
// A phone opens its keyboard only for a focus given while the player's touch is being handled,
// and the game sees a touch only at its next frame: so a release runs that frame at once, and a
// field it opened is focused within the touch. While the box is open the game is laid out to the
// visible part of the page, so what a keyboard covers holds nothing of it.
mergeInto(LibraryManager.library, {
  $ilaviKeyboard__postset: "ilaviKeyboard.listen();",
  $ilaviKeyboard: {
    box: null,
    rect: [0, 0, 0, 0],  // the field, in the canvas's pixels
    open: false,
    composing: false,
    changed: false,   // the value or caret moved since the game last took them
    enter: false,     // Enter was pressed since the game last looked
    inGesture: false, // a release is being handled: a focus now is the player's gesture
    focusedInGesture: false,

    element: function () {
      if (ilaviKeyboard.box) return ilaviKeyboard.box;
      const box = (ilaviKeyboard.box = document.createElement("input"));
      box.id = "ilavi-keyboard";
      box.type = "text";
      box.lang = "tr";
      box.setAttribute("autocomplete", "off");
      box.setAttribute("autocorrect", "off");
      box.setAttribute("autocapitalize", "words");
      box.setAttribute("spellcheck", "false");
      box.setAttribute("enterkeyhint", "done");
      // Letters of 16 px: a phone zooms the page in on a focused box with smaller ones.
      box.style.cssText = "position: fixed; display: none; margin: 0; padding: 0; border: 0; outline: none; " +
        "opacity: 0; background: transparent; color: transparent; caret-color: transparent; font-size: 16px; " +
        "z-index: 1;";
      const moved = function () { ilaviKeyboard.changed = true; };
      box.addEventListener("input", moved);
      box.addEventListener("select", moved);
      box.addEventListener("keyup", moved);  // arrows and Home move the caret without an input
      box.addEventListener("pointerup", moved);
      box.addEventListener("compositionstart", function () { ilaviKeyboard.composing = true; });
      box.addEventListener("compositionend", function () { ilaviKeyboard.composing = false; moved(); });
      ["keydown", "keypress", "keyup"].forEach(function (kind) {
        box.addEventListener(kind, function (e) {
          const composing = e.isComposing || e.keyCode === 229;
          if (e.key === "Escape" && !composing) return;  // on to the game: its back key
          e.stopPropagation();
          if (kind !== "keydown" || composing) return;
          if (e.key === "Enter") {
            e.preventDefault();
            ilaviKeyboard.enter = true;
          } else if (e.key === "Tab") {
            e.preventDefault();  // the focus stays in the field
          }
        });
      });
      document.body.appendChild(box);
      return box;
    },

    // Where the game's canvas shows a rectangle of its pixels, in the page's CSS pixels.
    place: function (x, y, w, h) {
      ilaviKeyboard.rect = [x, y, w, h];
      const canvas = Module.canvas, r = canvas.getBoundingClientRect();
      const sx = r.width / (canvas.width || 1), sy = r.height / (canvas.height || 1);
      const s = ilaviKeyboard.element().style;
      s.left = r.left + x * sx + "px";
      s.top = r.top + y * sy + "px";
      s.width = w * sx + "px";
      s.height = h * sy + "px";
    },

    // The value and caret as the game gave them, unless an input method is composing there.
    fill: function (text, caretBytes) {
      const box = ilaviKeyboard.element();
      if (ilaviKeyboard.composing) return;
      const caret = UTF8ToString(text, caretBytes).length;
      const value = UTF8ToString(text);
      if (box.value !== value) box.value = value;
      box.setSelectionRange(caret, caret);
      ilaviKeyboard.changed = false;
    },

    // While the box is open the game fills the visible part of the page: above a phone's
    // keyboard, wherever the browser lets the keyboard cover the page rather than shrink it.
    fitCanvas: function () {
      const canvas = Module.canvas, view = window.visualViewport;
      const fit = ilaviKeyboard.open && view;
      const top = fit ? view.offsetTop + "px" : "", height = fit ? view.height + "px" : "";
      if (canvas.style.top === top && canvas.style.height === height) return;
      canvas.style.top = top;
      canvas.style.height = height;
      if (ilaviKeyboard.open) ilaviKeyboard.place.apply(null, ilaviKeyboard.rect);
      // SDL takes the canvas's new size from a resize, after the game's frame that asked.
      setTimeout(function () { window.dispatchEvent(new Event("resize")); });
    },

    listen: function () {
      // A release may open a field: the game's frame runs now, within the player's gesture.
      const now = function () {
        if (ilaviKeyboard.open || !runtimeInitialized || ABORT) return;
        ilaviKeyboard.inGesture = true;
        try { Module["_ilavi_web_frame_now"](); } finally { ilaviKeyboard.inGesture = false; }
      };
      window.addEventListener("touchend", now);
      window.addEventListener("mouseup", now);
      if (window.visualViewport) {
        window.visualViewport.addEventListener("resize", ilaviKeyboard.fitCanvas);
        window.visualViewport.addEventListener("scroll", ilaviKeyboard.fitCanvas);
      }
      window.ilaviKeyboardState = function () {  // for the page's tests
        const box = ilaviKeyboard.box;
        return { open: ilaviKeyboard.open, focused: !!box && document.activeElement === box,
                 focusedInGesture: ilaviKeyboard.focusedInGesture, value: box ? box.value : "" };
      };
    },
  },

  ilavi_keyboard_open__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_open: function (x, y, w, h, text, caretBytes, limit) {
    const box = ilaviKeyboard.element();
    ilaviKeyboard.open = true;
    ilaviKeyboard.composing = ilaviKeyboard.enter = false;
    if (limit > 0) box.maxLength = limit; else box.removeAttribute("maxlength");
    box.style.display = "block";
    ilaviKeyboard.place(x, y, w, h);
    ilaviKeyboard.fill(text, caretBytes);
    box.focus({ preventScroll: true });
    ilaviKeyboard.focusedInGesture = ilaviKeyboard.inGesture;
    ilaviKeyboard.fitCanvas();
  },

  ilavi_keyboard_place__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_place: function (x, y, w, h) { ilaviKeyboard.place(x, y, w, h); },

  ilavi_keyboard_fill__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_fill: function (text, caretBytes) { ilaviKeyboard.fill(text, caretBytes); },

  ilavi_keyboard_close__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_close: function () {
    const box = ilaviKeyboard.element();
    ilaviKeyboard.open = ilaviKeyboard.composing = ilaviKeyboard.enter = false;
    box.blur();
    box.style.display = "none";
    ilaviKeyboard.fitCanvas();
  },

  // The size in bytes of the value, with its terminating zero, when it or the caret changed
  // since the last take; 0 when not.
  ilavi_keyboard_changed__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_changed: function () {
    return ilaviKeyboard.open && ilaviKeyboard.changed ? lengthBytesUTF8(ilaviKeyboard.box.value) + 1 : 0;
  },

  // Writes the value into the game's buffer; the caret, in bytes.
  ilavi_keyboard_take__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_take: function (buffer, size) {
    const box = ilaviKeyboard.box, value = box.value;
    stringToUTF8(value, buffer, size);
    ilaviKeyboard.changed = false;
    const caret = box.selectionEnd === null ? value.length : box.selectionEnd;
    return lengthBytesUTF8(value.slice(0, caret));
  },

  // Whether Enter was pressed since the last call.
  ilavi_keyboard_enter__deps: ["$ilaviKeyboard"],
  ilavi_keyboard_enter: function () {
    const pressed = ilaviKeyboard.enter;
    ilaviKeyboard.enter = false;
    return pressed;
  },
});
