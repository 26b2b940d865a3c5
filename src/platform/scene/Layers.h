// Physics layers by name, from the project settings asset "Settings/Physics" ("layers": [...]);
// without it (an error line) only "Default".
#pragma once
#include <string>
#include <vector>

namespace sw::layers {

// -1 for an unknown name.
int id(const std::string& name);
const std::string& name(int id);
const std::vector<std::string>& all();

}  // namespace sw::layers
