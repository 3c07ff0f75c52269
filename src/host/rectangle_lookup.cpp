/*
 * Resolves a Rectangle name to its window: the name goes to the host in a host string buffer with
 * code 7, and the host's decimal text reply becomes the handle.
 */
#include "host/rectangle_lookup.h"
#include "support/errors.h"
#include "host/host_services.h"
#include "host/host_string.h"
#include "support/text.h"

HWND GetRectangleHandle(const std::wstring& name) {
  THostServices& host = HostServices();
  if (!host.HasInterfaceAccess()) Fail(L"The VisualNEO interface callback is not available.");
  THostStringHolder buffer;
  SetHostString(buffer.Variable(), name);
  if (!host.InterfaceAccess(7, buffer.Variable())) Fail(L"VisualNEO could not locate Rectangle \"" + name + L"\".");
  int32_t handle = 0;
  // A null or unparsable reply gives 0, which fails below.
  if (buffer.Variable()) handle = StrToIntDef(AnsiToWide(buffer.Variable()), 0);
  if (handle == 0) Fail(L"Rectangle \"" + name + L"\" was not found or has no window handle.");
  return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}
