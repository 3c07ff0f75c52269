/*
 * Writes timestamped lines to an `engine.log` file that every process using the same user-data
 * folder can append to. The stamp (UTC time plus process id) is built before the lock. The file is
 * opened for append only while an in-process mutex is held, and it is opened and closed on each
 * call, so no handle is kept between lines.
 */
#include "engine_log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "scoped_handle.h"
#include "unix_paths.h"

namespace chromium {

void WriteEngineLog(const std::string& unixUserDataDir, const std::string& line) {
  static std::mutex lock;
  const std::wstring path = WindowsPath(unixUserDataDir + "/engine.log");
  // When no Windows path comes back for the folder, the line is dropped without any report.
  if (path.empty()) return;
  SYSTEMTIME now;
  GetSystemTime(&now);
  char stamp[64];
  snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", now.wYear, now.wMonth, now.wDay, now.wHour,
           now.wMinute, now.wSecond, now.wMilliseconds, GetCurrentProcessId());
  const std::string text = stamp + line + "\n";
  std::lock_guard<std::mutex> guard(lock);
  // Appends only (other processes of the folder write to it as well).
  const TScopedHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return;
  DWORD written = 0;
  WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace chromium
