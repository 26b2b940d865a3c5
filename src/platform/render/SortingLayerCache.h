// Sorting layers by index: the names of assets/Settings/Display.json "sortingLayers", in drawing
// order.
#pragma once
#include <string>

namespace sw::render {

// Index of a sorting layer name of assets/Settings/Display.json ("sortingLayers", in drawing
// order); an unknown name logs a warning once and reads as "Default".
int sortingLayerIndex(const std::string& name);

// A drawable's sorting layer index, looked up again only when its name changes (one compare of
// the name instead of a search of the layer list per item per frame).
class SortingLayerCache {
public:
    int index(const std::string& name) const {
        if (index_ < 0 || name != name_) {
            name_ = name;
            index_ = sortingLayerIndex(name);
        }
        return index_;
    }

private:
    mutable std::string name_;
    mutable int index_ = -1;
};

}  // namespace sw::render
