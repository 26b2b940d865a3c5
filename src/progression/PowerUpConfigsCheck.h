// The asset check of the power-up track, also run by the tests over the authored asset.
#pragma once
#include <string>
#include <vector>

namespace sw {

// Checks the asset at `path`; appends one message per problem, false when there is any.
bool checkPowerUpConfigs(const std::string& path, std::vector<std::string>& errors);

}  // namespace sw
