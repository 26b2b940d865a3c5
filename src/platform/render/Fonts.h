// The fonts of assets/Settings/Fonts.json opened with SDL_ttf, cached by name and pixel size.
#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace sw::render::fonts {

// The font `name` at `pixelSize` (1..512), or the "regular" font when the name is unknown, or
// nullptr (with one error line) when no font file opens. Headless too: needs no window.
TTF_Font* get(const std::string& name, int pixelSize);
// Closes every font (the renderer's shutdown; tests).
void closeAll();

}  // namespace sw::render::fonts
