/*
 * Turns variable names into map keys and keeps the values under those keys, so every spelling of a
 * name reaches the same entry.
 */
#include "variables.h"

namespace runner {

std::string VariableKey(const std::string& name) {
  size_t b = 0, e = name.size();
  while (b < e && static_cast<unsigned char>(name[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(name[e - 1]) <= ' ') --e;
  // Only one outer pair of brackets is removed after trimming: "[[x]]" gives the key "[X]", and
  // "[]" gives the empty key.
  if (e - b >= 2 && name[b] == '[' && name[e - 1] == ']') {
    ++b;
    --e;
  }
  std::string key = name.substr(b, e - b);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

void TVariables::Set(const std::string& name, const std::string& value) { FValues[VariableKey(name)] = value; }

std::optional<std::string> TVariables::Get(const std::string& name) const {
  auto it = FValues.find(VariableKey(name));
  if (it == FValues.end()) return std::nullopt;
  return it->second;
}

}  // namespace runner
