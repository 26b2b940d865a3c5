// One symbol per object file that registers something at start-up. sw_render_module reads them,
// which makes the linker keep those files (and their registrations) in every binary.
#pragma once

namespace sw::render::link {
extern const bool spriteRenderer;
extern const bool camera;
extern const bool particleSystem;
extern const bool renderModule;
}  // namespace sw::render::link
