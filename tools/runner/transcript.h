#pragma once
// The run's transcript on stdout, UTF-8, one event a line, indented by script depth.
#include <string>

namespace runner {

class TTranscript {
 public:
  void Line(const std::string& text);   // at the current depth
  void Error(const std::string& text);  // "error: ..." at the left margin, also on stderr-less hosts
  void Enter() { ++FDepth; }
  void Leave() { --FDepth; }
  // A value as it is shown: in double quotes, line breaks as \n, long texts shortened.
  static std::string Show(const std::string& value);
  // True when Show gives the whole value.
  static bool ShownWhole(const std::string& value);
  // The value around a byte offset: up to 40 characters before and after it, in double quotes
  // as Show writes them, with "..." outside the quotes where the value goes on.
  static std::string ShowAround(const std::string& value, size_t offset);

 private:
  int FDepth = 0;
};

}  // namespace runner
