#pragma once
// A failure raised inside the plug-in; it never crosses into the host.
#include <exception>
#include <string>

class TTamrelError : public std::exception {
 public:
  explicit TTamrelError(std::wstring message) : FMessage(std::move(message)) {}
  const std::wstring& Message() const { return FMessage; }
  const char* what() const noexcept override { return "TamrelError"; }

 private:
  std::wstring FMessage;
};

[[noreturn]] inline void Fail(const std::wstring& message) { throw TTamrelError(message); }
