// The asset check of the knife catalogue, also run by the tests over the authored catalogue.
#pragma once
#include <string>
#include <vector>

namespace sw {

// Checks the catalogue asset at `path`; appends one message per problem, false when there is any.
bool checkShopConfig(const std::string& path, std::vector<std::string>& errors);

}  // namespace sw
