// `--validate-assets`: every folder of assets has a checker; each reports every problem it finds.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sw::assetcheck {

// Checks every asset under `folder` (an asset-path prefix such as "Sprites/"); returns false and
// appends messages on problems. Each library adds its own in its registerAll.
using Checker = std::function<bool(const std::string& assetPath, std::vector<std::string>& errors)>;
void add(const std::string& folder, Checker checker);

// Every document under `folder` is an object template, and its root carries a component of type
// `rootComponent` (or of a type derived from it) unless that is empty. Built like any template.
void addTemplates(const std::string& folder, const std::string& rootComponent = "");
// The same check for one document, for folder checkers that check more on top of it.
bool checkTemplate(const std::string& assetPath, const std::string& rootComponent, std::vector<std::string>& errors);

// Runs every checker over the matching assets, plus the scene table; assets no checker claims
// only have to parse, except object templates (documents with "components", "children" or
// "template"), which are built to check them. Error lines logged meanwhile (by a loader rather
// than a checker) are problems too and are added to `errors`. Returns the number of problems.
int runAll(std::vector<std::string>& errors);

}  // namespace sw::assetcheck
