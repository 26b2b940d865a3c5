#include "platform/runtime/AssetCheck.h"

#include <map>

#include "platform/core/Assets.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Template.h"

namespace sw::assetcheck {
namespace {
std::map<std::string, Checker>& checkers() {
    static std::map<std::string, Checker> m;
    return m;
}
// Object templates carry no checker of their own: any node-shaped document is built to check it.
bool looksLikeTemplate(const Json& j) {
    return j.is_object() && !j.contains("objects") &&
           (j.contains("components") || j.contains("children") || j.contains("template"));
}
}  // namespace

void add(const std::string& folder, Checker checker) { checkers()[folder] = std::move(checker); }

int runAll(std::vector<std::string>& errors) {
    size_t before = errors.size();
    for (const std::string& path : assets::list()) {
        std::string err;
        if (!assets::json(path, &err)) {
            errors.push_back(err);
            continue;
        }
        // The longest matching folder decides.
        const Checker* best = nullptr;
        size_t bestLen = 0;
        for (auto& [folder, fn] : checkers())
            if (path.rfind(folder, 0) == 0 && folder.size() >= bestLen) {
                best = &fn;
                bestLen = folder.size();
            }
        if (best) {
            (*best)(path, errors);
        } else if (looksLikeTemplate(*assets::json(path))) {
            Template::validate(path, errors);
        }
    }
    scenes::validateAll(errors);
    return int(errors.size() - before);
}

}  // namespace sw::assetcheck
