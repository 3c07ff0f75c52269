/*
 * Turns the exception being handled into a kind and a message and writes it to the log.
 * CurrentFailure rethrows and catches in order, from the plug-in's own error down to any type.
 * DescribeFailure adds the kind's name, and LogCaughtFailure combines both for a named site.
 */
#include "support/guard.h"
#include <exception>
#include <new>
#include "support/diagnostic_log.h"
#include "support/errors.h"
#include "support/text.h"

TFailure CurrentFailure() {
  try {
    // Rethrows the active exception; outside a catch block this calls std::terminate.
    throw;
  } catch (const TTamrelError& e) {
    return {TFailureKind::Raised, e.Message()};
  } catch (const std::bad_alloc&) {
    return {TFailureKind::OutOfMemory, L"Out of memory."};
  } catch (const std::exception& e) {
    return {TFailureKind::Standard, AnsiToWide(e.what())};
  } catch (...) {
    return {TFailureKind::Unknown, std::wstring()};
  }
}

std::wstring DescribeFailure(const TFailure& failure) {
  switch (failure.Kind) {
    case TFailureKind::Raised: return L"TamrelError: " + failure.Message;
    case TFailureKind::OutOfMemory: return L"std::bad_alloc: " + failure.Message;
    case TFailureKind::Standard: return L"std::exception: " + failure.Message;
    case TFailureKind::Unknown: break;
  }
  return L"unknown: Unexpected failure.";
}

void LogCaughtFailure(const wchar_t* site) noexcept {
  try {
    WriteLog(L"Failure caught in " + std::wstring(site ? site : L"(unnamed)") + L": " +
             DescribeFailure(CurrentFailure()));
  } catch (...) {
  }
}
