/*
 * Keeps the registered modules in one table sorted by order, and a second list of pointers to
 * those that are running. startAll walks the table forwards and fills that list; stopAll walks the
 * list backwards and empties it, which makes add legal again.
 */
#include "platform/runtime/Modules.h"

#include <algorithm>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace sw::modules {
namespace {
std::vector<Module>& all() {
    static std::vector<Module> m;
    return m;
}
std::vector<Module*> started;
}  // namespace

bool add(Module m) {
    // The started list points into the table, which a new entry would move.
    SW_ASSERT(started.empty(), "modules::add while the modules are started");
    auto& v = all();
    v.push_back(std::move(m));
    std::stable_sort(v.begin(), v.end(), [](const Module& a, const Module& b) { return a.order < b.order; });
    return true;
}

bool startAll(const LaunchOptions& opt) {
    for (Module& m : all()) {
        // A module without a start function counts as started. One that fails is not in the list
        // yet, so stopAll stops only those before it.
        if (m.start && !m.start(opt)) {
            log::error("Module " + m.name + " failed to start");
            stopAll();
            return false;
        }
        started.push_back(&m);
    }
    return true;
}

void stopAll() {
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        if ((*it)->stop) (*it)->stop();
    started.clear();
}

bool writeArtefacts(const LaunchOptions& opt) {
    bool ok = true;
    for (Module* m : started)
        if (m->writeArtefacts) ok = m->writeArtefacts(opt) && ok;
    return ok;
}

std::vector<std::string> names() {
    std::vector<std::string> n;
    for (auto& m : all()) n.push_back(m.name);
    return n;
}

}  // namespace sw::modules
