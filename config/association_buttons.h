// The association editor's five buttons, described once: its pages draw them, its click
// loop tests the clicks on them and presses them. The loop tests them in this order.
#pragma once

#include "ui/button.h"

namespace config::association_buttons {

inline constexpr ui::LabelledButton kAdd = {35, 30, 235, 50, "Add an Association"};
inline constexpr ui::LabelledButton kDelete = {245, 30, 445, 50, "Delete Association"};
inline constexpr ui::LabelledButton kBack = {490, 30, 605, 50, "Back to Main"};
inline constexpr ui::LabelledButton kPgDn = {550, 100, 600, 125, "PgDn"};
inline constexpr ui::LabelledButton kPgUp = {550, 75, 600, 100, "PgUp"};

}  // namespace config::association_buttons
