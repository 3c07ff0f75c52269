#pragma once
// The options of zkTamrelPrintToPDF in the plug-in's "name=value, name=value" form, read into
// the engine's print settings: landscape, background, headers (yes/no, a bare name is yes),
// scale (0.1 to 2), paper (A3, A4, A5, Letter, Legal, or "210 x 297" in millimetres) and
// margins (millimetres: one value for all four sides, or four separated by blanks in the order
// top, right, bottom, left). Names and words ignore letter case.
#include <string>
#include "webview2/pdf_settings.h"

// Reads options into settings; false with the reason in error (an unknown name lists the known
// ones). Empty options leave settings at the engine's defaults.
bool ParsePdfOptions(const std::wstring& options, TPdfSettings& settings, std::wstring& error);

// The known option names, as an unknown one's message lists them.
extern const wchar_t kPdfOptionNames[];
