// A labelled grid of sprites in one picture, for looking at the art set at a glance.
#pragma once
#include <string>
#include <vector>

#include "platform/art/VectorArt.h"

namespace sw {

struct ContactEntry {
    std::string label;
    const SpriteData* sprite = nullptr;
};

// Lays the sprites out on a dark checkered board, each scaled to fit a cell of `cell` pixels
// (never enlarged beyond 2x), with its label and pixel size underneath. Missing sprites show
// as a red cross. Returns false when the file cannot be written.
bool writeContactSheet(const std::vector<ContactEntry>& entries, const std::string& file, int columns = 6, int cell = 200);

}  // namespace sw
