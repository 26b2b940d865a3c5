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
// The font `name` at `pixelSize` for one measurement or one line drawn: one face a name, resized
// to each size asked for, so trying many sizes (a text shrunk until it fits its box) or a screen
// of texts of many sizes holds one face, not one a size. Measures and draws exactly as `get` at
// that size. Good until the next call of `trial`, `endFrame` or `closeAll`; closed once a drawn
// frame has passed without asking for it.
TTF_Font* trial(const std::string& name, int pixelSize);
// Closes every font (the renderer's shutdown; tests).
void closeAll();
// Fonts not asked for in this many drawn frames are closed (text whose size changed, a screen
// gone): each open size holds its own face and shaping tables, about 300 KiB.
constexpr int64_t kFontKeepFrames = 240;
// While more than kFontsKept are open, those not asked for in the last kFontIdleFrames drawn
// frames close at once, the longest unused first: text whose size is animated (a caption that
// grows) opens a size each frame and would otherwise hold them all for the keep.
constexpr size_t kFontsKept = 4;
constexpr int64_t kFontIdleFrames = 1;
// Counts a drawn frame and closes the fonts not asked for in the last kFontKeepFrames (sooner past
// kFontsKept); pointers from `get` are good until the next call (the renderer calls it after a
// frame is drawn).
void endFrame();
// Fonts open now, trial ones included (tests).
size_t openCount();

}  // namespace sw::render::fonts
