#pragma once
// The first step of most handlers: the Rectangle's browser host, or the failure that it has
// none. Scripts hit that failure most, so it is returned, never raised.
#include <string>
#include "actions/action_result.h"
#include "browser/browser_registry.h"

class TTamrelEdgeBrowser;

// body(host) when the name has a browser host; else the failure that names the Rectangle.
template <class Body>
TActionResult WithBrowserHost(const std::wstring& name, Body&& body) {
  TTamrelEdgeBrowser* host = FindBrowserHost(name);
  return host ? body(*host) : Failed(NoBrowserHostMessage(name));
}
