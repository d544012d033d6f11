// Writing a surface's pixels to a file: PNG through the small encoder of this folder, BMP
// through SDL.
#pragma once

#include <string>

struct SDL_Surface;

namespace ilavi {

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);
bool saveBmp(SDL_Surface* surface, const std::string& path, std::string& error);
// BMP when the name ends in ".bmp" (any case), PNG otherwise.
bool saveScreenshot(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace ilavi
