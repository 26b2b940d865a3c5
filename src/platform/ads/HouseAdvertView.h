// The full-screen house advert of the desktop ads service: a knife of the collection turning in
// a glow over its caption, the countdown ring, a progress bar, the close button once it is up,
// and the end card after the pay-out. Drawn above everything, screen fader included.
#pragma once
#include "platform/ads/DesktopAdService.h"
#include "platform/render/DrawList.h"

namespace sw::ads {

// Above every overlay canvas of the game (the fader's is 900).
constexpr int kAdvertLayer = render::kOverlayLayer + 5000;

// The close button's box on the design canvas (top left).
render::Rect closeButtonRect();
void drawHouseAdvert(const DesktopAdService::View& view, const AdSettings& settings, Mode mode, render::DrawList& out);

}  // namespace sw::ads
