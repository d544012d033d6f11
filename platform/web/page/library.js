// What the game's C++ needs of the page's runtime, pulled into the build by name: SDL2's audio
// calls these two from its own JavaScript (its sound starts on the first gesture).
mergeInto(LibraryManager.library, {
  ilavi_web_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  ilavi_web_runtime: function () {},
});
