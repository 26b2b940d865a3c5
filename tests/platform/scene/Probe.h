// A component that records its life-cycle steps, shared by the scene tests.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace swtest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public sw::Component {
public:
    std::string label = "p";
    int hits = 0;
    float reach = 1;
    std::vector<float> angles;
    sw::Ref<Probe> buddy;
    sw::ObjRef target;

    static void fields(sw::Fields<Probe>& f) {
        f.add("label", &Probe::label).add("hits", &Probe::hits).add("buddy", &Probe::buddy).add("target", &Probe::target);
        f.add("reach", &Probe::reach, sw::Range{0, 100}).add("angles", &Probe::angles, sw::Range{-360, 720});
    }

protected:
    void note(const char* step) { journal().push_back(label + ":" + step); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

}  // namespace swtest
