// Which build the game's code is of, filled in by scripts/stamp-web: the page runs it only
// with the data and the page of the same build.
Module["ilaviBuild"] = "@BUILD@";
