/*
 * Checkers are registered by path prefix, and runAll hands each listed asset that parses to the
 * one with the longest matching prefix. Documents without a checker that look like object
 * templates are validated as such, and the scenes are checked last. Everything appends to one
 * error list, and the result is how much that list grew, not what the checkers return.
 */
#include "platform/runtime/AssetCheck.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Template.h"

namespace sw::assetcheck {
namespace {
// Built on first use, so registering works even during static initialisation.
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

bool checkTemplate(const std::string& path, const std::string& rootComponent, std::vector<std::string>& errors) {
    const Json* doc = assets::json(path);
    std::string file = assets::fileFor(path).string();
    if (!doc || !doc->is_object()) {
        errors.push_back(file + ": expected an object template (a node with \"components\" and \"children\")");
        return false;
    }
    if (!Template::validate(path, errors)) return false;
    if (rootComponent.empty()) return true;
    Template* t = Template::load(path, nullptr);
    SceneObject* root = t ? t->prototype() : nullptr;
    bool found = false;
    if (root)
        for (auto& c : root->components()) found = found || componentMatchesName(c.get(), rootComponent);
    // Also reported when the template does not load or has no prototype.
    if (!found) errors.push_back(file + ": the root object has no " + rootComponent + " component");
    return found;
}

// A second checker for the same folder replaces the first.
void add(const std::string& folder, Checker checker) { checkers()[folder] = std::move(checker); }

void addTemplates(const std::string& folder, const std::string& rootComponent) {
    add(folder, [rootComponent](const std::string& path, std::vector<std::string>& errors) {
        return checkTemplate(path, rootComponent, errors);
    });
}

int runAll(std::vector<std::string>& errors) {
    // The caller's list may already hold messages; only those from here on are counted and
    // compared for duplicates.
    size_t before = errors.size();
    std::vector<std::string> logged;
    // The sink writes to a local by reference, so it has to be removed before this function
    // returns.
    int sink = log::addSink([&logged](log::Level level, std::string_view line) {
        if (level == log::Level::Error) logged.emplace_back(line);
    });
    for (const std::string& path : assets::list()) {
        std::string err;
        if (!assets::json(path, &err)) {
            // A document that does not parse is reported once and reaches no checker.
            errors.push_back(err);
            continue;
        }
        // The longest matching folder decides.
        const Checker* best = nullptr;
        // With "Data/" and "Data/Enemies/" registered, "Data/Enemies/a.json" matches lengths 5 and
        // 13, so the second checks it. An empty folder matches every path, but any longer match
        // beats it.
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
    log::removeSink(sink);
    // A problem a loader logged instead of reporting is still a problem; each is counted once.
    for (auto& line : logged)
        if (std::find(errors.begin() + long(before), errors.end(), line) == errors.end()) errors.push_back(line);
    return int(errors.size() - before);
}

}  // namespace sw::assetcheck
