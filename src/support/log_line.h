#pragma once
// One line of the log as the UTF-8 bytes that are appended. The usual line is built on the
// stack: under Wine every heap block costs more than all of the formatting.
#include <cstddef>
#include <string>

enum class TLogLineForm { Ids, DependencyTag, AssetTag };

class TLogLine {
 public:
  // The local time stamp, the form's fields, the text and CR LF.
  TLogLine(TLogLineForm form, const std::wstring& text);
  TLogLine(const TLogLine&) = delete;
  TLogLine& operator=(const TLogLine&) = delete;

  const char* Data() const { return FData; }
  size_t Size() const { return FSize; }

 private:
  char FStack[512];
  std::string FHeap;  // only for a line that may not fit on the stack
  char* FData = FStack;
  size_t FSize = 0;
};
