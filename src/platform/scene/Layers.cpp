#include "platform/scene/Layers.h"

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace sw::layers {

const std::vector<std::string>& all() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        std::string err;
        if (const auto* doc = assets::json("Settings/Physics", &err); doc && doc->contains("layers"))
            for (auto& n : (*doc)["layers"])
                if (n.is_string()) l.push_back(n.get<std::string>());
        // The names are the game's, so only its data knows them; without them everything sits on
        // the one layer every project has.
        if (l.empty()) {
            log::error("Settings/Physics: layers: " + (err.empty() ? std::string("no layer names") : err) +
                       "; every object is on \"Default\"");
            l = {"Default"};
        }
        return l;
    }();
    return list;
}

int id(const std::string& n) {
    const auto& l = all();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == n) return int(i);
    return -1;
}

const std::string& name(int i) {
    static const std::string none;
    const auto& l = all();
    return i >= 0 && i < int(l.size()) ? l[i] : none;
}

}  // namespace sw::layers
