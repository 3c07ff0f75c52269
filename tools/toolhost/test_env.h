#pragma once
// Per-test environment: a private LOCALAPPDATA, temporary folders, files, the log.
#include <windows.h>
#include <string>
#include <vector>

namespace testhost {

std::wstring ExeDirectory();       // with trailing backslash
std::wstring DefaultPluginPath();  // <exe dir>zkTamrelDesk.nbp
std::wstring EngineDirectory();    // folder of the WebView2 engine double (with backslash)
// A copy of the plug-in in EngineDirectory(): loaded from there it finds the double beside itself.
std::wstring EnginePluginPath();
std::wstring MakeTempDir(const std::wstring& hint = L"t");  // fresh empty folder, trailing backslash
bool RemoveTree(const std::wstring& path);
// Creates folders below `base` (one per step) until the path has at least `minLength`
// characters; returns it without a trailing backslash, or empty when a folder cannot be made.
std::wstring MakeDeepFolder(const std::wstring& base, size_t minLength);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
std::wstring Widen(const std::string& utf8);
std::string Utf8(const std::wstring& text);
std::string Ansi(const std::wstring& text);  // CP_ACP

// A fresh empty folder (path with trailing backslash), removed with everything in it when the
// holder goes, also when a failed assertion ends the test early.
class TScopedTempDir {
 public:
  explicit TScopedTempDir(const std::wstring& hint = L"t") : FPath(MakeTempDir(hint)) {}
  ~TScopedTempDir() { RemoveTree(FPath); }
  TScopedTempDir(const TScopedTempDir&) = delete;
  TScopedTempDir& operator=(const TScopedTempDir&) = delete;
  const std::wstring& Path() const { return FPath; }

 private:
  std::wstring FPath;
};

// Sets an environment variable (null removes it) and gives it back its earlier value, or
// removes it again, when the holder goes.
class TScopedEnvironmentVariable {
 public:
  TScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value);
  ~TScopedEnvironmentVariable();
  TScopedEnvironmentVariable(const TScopedEnvironmentVariable&) = delete;
  TScopedEnvironmentVariable& operator=(const TScopedEnvironmentVariable&) = delete;
  void Set(const wchar_t* value) { SetEnvironmentVariableW(FName.c_str(), value); }

 private:
  std::wstring FName, FSaved;
  bool FHad = false;
};

// Makes a folder the current directory and goes back to the earlier one when the holder goes.
class TScopedCurrentDirectory {
 public:
  explicit TScopedCurrentDirectory(const std::wstring& folder);
  ~TScopedCurrentDirectory();
  TScopedCurrentDirectory(const TScopedCurrentDirectory&) = delete;
  TScopedCurrentDirectory& operator=(const TScopedCurrentDirectory&) = delete;
  bool Ok() const { return FOk; }

 private:
  std::wstring FSaved;
  bool FOk = false;
};

// Points LOCALAPPDATA at a fresh folder for the lifetime of the object and restores it after.
class TScopedLocalAppData {
 public:
  TScopedLocalAppData();
  ~TScopedLocalAppData();
  const std::wstring& Dir() const { return FDir; }  // with trailing backslash
  std::wstring LogPath() const { return FDir + L"tamrelDesk\\tamrelDesk.log"; }
  std::string Log() const { return ReadFileBytes(LogPath()); }
  std::vector<std::string> LogLines() const;  // split at CR LF, without the ends
  // The text after the fixed fields ("... | PID=n | TID=n | ").
  std::vector<std::string> LogTexts() const;

 private:
  std::wstring FDir, FSaved;
  bool FHad = false;
};

// A top-level window standing in for a Rectangle object of the publication.
class TRectangleWindow {
 public:
  TRectangleWindow(int width = 400, int height = 300);
  ~TRectangleWindow();
  HWND Hwnd() const { return FHwnd; }
  std::string HandleText() const;  // decimal, as the host answers code 7
 private:
  HWND FHwnd = nullptr;
};

}  // namespace testhost
