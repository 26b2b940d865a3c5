// The asset check of the challenge catalogue, also run by the tests over the authored asset.
#pragma once
#include <string>
#include <vector>

namespace sw {

// Checks the asset at `path`; appends one message per problem, false when there is any.
bool checkChallengeConfigs(const std::string& path, std::vector<std::string>& errors);

}  // namespace sw
