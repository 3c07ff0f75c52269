#pragma once
// The publication's window and its Rectangles, each a real child window, as the host has them.
#include <windows.h>
#include <string>
#include <vector>
#include "publication.h"

namespace runner {

class TPublicationWindow {
 public:
  explicit TPublicationWindow(const TPublication& publication);
  ~TPublicationWindow();
  TPublicationWindow(const TPublicationWindow&) = delete;
  TPublicationWindow& operator=(const TPublicationWindow&) = delete;

  bool Ok() const { return FWindow != nullptr; }
  HWND Window() const { return FWindow; }
  HWND Rectangle(const std::string& name) const;  // letter case ignored; null when unknown

 private:
  const TPublication& FPublication;
  HWND FWindow = nullptr;
  std::vector<HWND> FRectangles;  // in the order of publication_.rectangles
};

}  // namespace runner
