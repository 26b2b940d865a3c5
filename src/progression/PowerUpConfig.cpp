#include "progression/PowerUpConfig.h"

namespace sw {

void PowerUpConfig::UpLevel() {
    if (!isUnlock)
        isUnlock = true;
    else
        value = addSaturated(value, stepValue);
}

std::string PowerUpConfig::GetTextReview() const { return std::to_string(value) + "% " + name; }

// A locked entry reads "{0} {1}" with "POWER-UP" and nothing: the word and one blank.
std::string PowerUpConfig::GetText() const { return isUnlock ? GetTextReview() : "POWER-UP "; }

float PowerUpConfig::GetValue() const { return isUnlock ? float(value) : 0.0f; }

}  // namespace sw
