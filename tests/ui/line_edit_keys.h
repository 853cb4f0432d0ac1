// Key sequences for line editor tests, written as text: plain characters stand for
// themselves, a name in braces for one special key, e.g. "ab{left}{bs}{ctrl-right}".
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine/keyboard.h"
#include "ui/line_edit_state.h"

inline std::vector<ui::EditKey> Keys(const std::string& text) {
  namespace scan = platform::keyboard::scan;
  static const std::map<std::string, ui::EditKey> named = {
      {"esc", {27, 0}},
      {"enter", {13, 0}},
      {"bs", {8, 0}},
      {"home", {0, scan::kHome}},
      {"end", {0, scan::kEnd}},
      {"left", {0, scan::kLeft}},
      {"right", {0, scan::kRight}},
      {"up", {0, scan::kUp}},
      {"ins", {0, scan::kIns}},
      {"del", {0, scan::kDel}},
      {"ctrl-left", {0, scan::kCtrlLeft}},
      {"ctrl-right", {0, scan::kCtrlRight}},
      {"ctrl-end", {0, scan::kCtrlEnd}},
      {"f1", {0, scan::kF1}},
      {"f10", {0, scan::kF10}},
  };
  std::vector<ui::EditKey> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      keys.push_back({static_cast<uint8_t>(text[i]), 0});
      continue;
    }
    const size_t close = text.find('}', i);
    const std::string name = text.substr(i + 1, close - i - 1);
    const auto found = named.find(name);
    if (close == std::string::npos || found == named.end()) {
      throw std::invalid_argument("unknown key {" + name + "}");
    }
    keys.push_back(found->second);
    i = close;
  }
  return keys;
}

// `count` copies of a key sequence.
inline std::string Repeat(const std::string& keys, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += keys;
  return text;
}

// A text of `length` distinct-looking characters: "abc...zABC...Z0...9" over and over.
inline std::string Letters(int length) {
  static const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string text;
  for (int i = 0; i < length; ++i) text += alphabet[i % alphabet.size()];
  return text;
}
