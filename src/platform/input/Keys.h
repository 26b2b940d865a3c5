// Keyboard keys the game reads, with the names used by scripts and settings ("Space", "Escape").
#pragma once
#include <optional>
#include <string_view>

namespace sw::input {

// Escape doubles as the phone's back key (the window maps both to it).
enum class Key : int {
    Space, Enter, Escape, Backspace, Tab,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // A gamepad's bottom face button and its directions (the D-pad, or the left stick pushed
    // past half way). Its right face button and its back button are Escape.
    PadA, PadUp, PadDown, PadLeft, PadRight,
    Count
};
constexpr int kKeyCount = int(Key::Count);

// "Space", "Enter", "Escape", "Left", "D", "0", "F11", "PadA", "PadUp", ...
std::string_view keyName(Key k);
// Case-insensitive; also accepts "Back" (Escape) and "Return" (Enter).
std::optional<Key> keyFromName(std::string_view name);

}  // namespace sw::input
