// The drawing service of a run: collects the frame's list after the scene settles and draws it,
// in the window or, headless, on a software renderer whose image becomes the screenshot.
#pragma once
#include <filesystem>

#include "platform/art/VectorArt.h"
#include "platform/render/Renderer.h"

namespace sw::render {

// Opens the window (false without a display) or sets up the headless renderer; registers the
// scene's draw source (sprite renderers and particle systems in hierarchy order).
bool start(bool headless);
void stop();
bool started();
bool isHeadless();

// Collects and (in the window) draws one frame now; the frame loop's render step calls it.
void renderFrame();
// The picture of the last collected frame at 720 x 1280 (headless: drawn on demand, smoothed
// by the display setting's supersampling; window: the window's output read back).
bool captureFrame(Image& out);
bool writeScreenshot(const std::filesystem::path& file);

// The renderer in use (null before start); tests look at its upload counts.
Renderer* activeRenderer();

}  // namespace sw::render
