#pragma once
// A publication file: the window, its Rectangles and its action scripts.
//
//   . comment
//   Window "Sales dashboard" 1000 700          title, client width and height
//   Rectangle "Dash" 0 0 1000 700              name, left, top, width, height
//   :Startup                                   the script that runs when the publication starts
//   zkTamrelCreate "Dash" ""
//   :OnAnswer                                  any further label starts a script for GoSub
//   SetVar "[Got]" "[Answer]"
//
// Window and Rectangle lines come before the first label; every line after it belongs to the
// script of the label above it.
#include <map>
#include <string>
#include <vector>

namespace runner {

struct TRectangleSpec {
  std::string Name;
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

struct TScriptStep {
  int Line = 0;  // line number in its file or script text, from 1
  std::string Name;
  std::vector<std::string> Params;
};

struct TPublication {
  std::string Title = "Publication";
  int Width = 800, Height = 600;
  std::vector<TRectangleSpec> Rectangles;
  std::map<std::string, std::vector<TScriptStep>> Scripts;  // by label, upper case ("STARTUP")
};

// False with a message "line N: ..." when the text is not a publication.
bool ParsePublication(const std::string& text, TPublication& publication, std::string& error);

// Lines of an action script that the plug-in hands over (no labels, no header lines).
bool ParseScriptText(const std::string& text, std::vector<TScriptStep>& steps, std::string& error);

std::string UpperAscii(std::string text);
const TRectangleSpec* FindRectangle(const TPublication& publication, const std::string& name);

}  // namespace runner
