#pragma once
// Reading protocol messages without trusting their shape: a missing member or one of another
// type reads as empty, never as an exception or an assertion.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace chromium {

using TJson = nlohmann::json;

inline const TJson& Member(const TJson& object, const char* key) {
  static const TJson kNothing;
  if (!object.is_object()) return kNothing;
  auto it = object.find(key);
  return it == object.end() ? kNothing : *it;
}

inline bool Has(const TJson& object, const char* key) { return object.is_object() && object.contains(key); }

inline std::string Text(const TJson& object, const char* key) {
  const TJson& value = Member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

inline int64_t Integer(const TJson& object, const char* key, int64_t fallback = 0) {
  const TJson& value = Member(object, key);
  return value.is_number_integer() ? value.get<int64_t>() : fallback;
}

inline bool Flag(const TJson& object, const char* key) {
  const TJson& value = Member(object, key);
  return value.is_boolean() && value.get<bool>();
}

}  // namespace chromium
