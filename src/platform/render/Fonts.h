// The fonts of assets/Settings/Fonts.json opened with SDL_ttf, cached by name and pixel size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace sw::render::fonts {

// The font `name` at `pixelSize` (1..512), or the "regular" font when the name is unknown, or
// nullptr (with one error line) when no font file opens. Headless too: needs no window.
TTF_Font* get(const std::string& name, int pixelSize);
// Closes every font (the renderer's shutdown; tests).
void closeAll();
// Fonts not asked for in this many drawn frames are closed (text whose size changed, a screen
// gone): each open size holds its own face and shaping tables, about 160 KiB.
constexpr int64_t kFontKeepFrames = 240;
// Counts a drawn frame and closes the fonts not asked for in the last kFontKeepFrames; pointers
// from `get` are good until the next call (the renderer calls it after a frame is drawn).
void endFrame();
// Fonts open now (tests).
size_t openCount();

}  // namespace sw::render::fonts
