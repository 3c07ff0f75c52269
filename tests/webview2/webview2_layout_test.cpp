// The hand-declared WebView2 interfaces against the runtime's x86 layout: the vtable slot of
// every method the plug-in calls or implements (and the last slot of each interface), and the
// bytes each call puts on the stack (RECT, double and tokens travel by value).
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include "webview2/webview2.h"
#include "webview2/webview2_settings.h"

namespace {
// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + the vtable byte offset.
template <class M>
int SlotOf(M member) {
  // Itanium member pointers are two words: the function word and the this adjustment. Any other
  // representation stops the build here instead of being misread.
  static_assert(sizeof(M) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer expected");
  std::ptrdiff_t raw[2];
  // Copies the bits out, since a member pointer cannot be cast to integers.
  std::memcpy(raw, &member, sizeof raw);
  // An odd first word marks a virtual method. Subtracting the 1 and dividing by the pointer size
  // gives the slot: on x86, slot 3 is byte offset 12, stored as 13, and (13 - 1) / 4 gives 3. A
  // non-virtual method yields -1, which no expected slot matches.
  return (raw[0] & 1) ? static_cast<int>((raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*))) : -1;
}

// Each stdcall argument takes whole 4-byte stack units. A 16-byte RECT stays 16, an 8-byte double
// stays 8, and a 1- or 2-byte value rounds up to 4, since (1 + 3) / 4 * 4 is 4.
constexpr int Rounded(size_t n) { return static_cast<int>((n + 3) / 4 * 4); }
// Adds the 4 bytes of the this pointer to the rounded size of every parameter. put_Bounds(RECT)
// gives 4 + 16 = 20 and SetBoundsAndZoomFactor(RECT, double) gives 4 + 16 + 8 = 28. Only
// STDMETHODCALLTYPE members match this parameter, so a method declared with another convention
// does not compile here.
template <class C, class R, class... A>
int ArgBytes(R (STDMETHODCALLTYPE C::*)(A...)) {
  // The fold starts at 0, so a method without parameters, such as Close or Reload, counts only the
  // this pointer: 4.
  return 4 + (0 + ... + Rounded(sizeof(A)));
}

// Measured and expected values side by side, with the method's name for failure messages.
struct Slot {
  const char* Method;
  // Slot is -1 when the method is not virtual. Bytes always includes the 4 of this.
  int Slot, ExpectedSlot, Bytes, ExpectedBytes;
};
// Turns interface and method into "Interface::method" and measures slot and bytes from the same
// member pointer, so an entry cannot name one method and measure another.
#define SLOT(I, m, s, b) \
  Slot { #I "::" #m, SlotOf(&I::m), s, ArgBytes(&I::m), b }
}  // namespace

// Slots 0 to 2 belong to IUnknown, so an interface's first own method sits at 3. A derived
// interface continues its base's numbering: ICoreWebView2Controller2 starts at 26 after
// get_CoreWebView2 at 25, and ICoreWebView2_2 starts at 61 after slot 60.
TEST(WebView2Layout, SlotsAndArgumentSizesMatchTheRuntime) {
  // An add_ method takes the handler and a token pointer, 4 + 4 + 4 = 12. A remove_ method takes
  // the token itself, whose 8 bytes give 4 + 8 = 12. Entries need not follow slot order, since
  // each is checked on its own.
  const Slot slots[] = {
      SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 3, 8),
      SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 7, 8),
      SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 10, 8),
      SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2ExecuteScriptCompletedHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2DocumentTitleChangedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3, 12),
      SLOT(ICoreWebView2Environment, remove_NewBrowserVersionAvailable, 7, 12),
      SLOT(ICoreWebView2Controller, put_IsVisible, 4, 8),
      SLOT(ICoreWebView2Controller, put_Bounds, 6, 20),
      SLOT(ICoreWebView2Controller, get_ZoomFactor, 7, 8),
      SLOT(ICoreWebView2Controller, put_ZoomFactor, 8, 12),
      SLOT(ICoreWebView2Controller, SetBoundsAndZoomFactor, 11, 28),
      SLOT(ICoreWebView2Controller, MoveFocus, 12, 8),
      SLOT(ICoreWebView2Controller, add_MoveFocusRequested, 13, 12),
      SLOT(ICoreWebView2Controller, remove_MoveFocusRequested, 14, 12),
      SLOT(ICoreWebView2Controller, add_GotFocus, 15, 12),
      SLOT(ICoreWebView2Controller, remove_GotFocus, 16, 12),
      SLOT(ICoreWebView2Controller, add_LostFocus, 17, 12),
      SLOT(ICoreWebView2Controller, remove_LostFocus, 18, 12),
      SLOT(ICoreWebView2Controller, add_AcceleratorKeyPressed, 19, 12),
      SLOT(ICoreWebView2Controller, remove_AcceleratorKeyPressed, 20, 12),
      SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 23, 4),
      SLOT(ICoreWebView2Controller, Close, 24, 4),
      SLOT(ICoreWebView2Controller, get_CoreWebView2, 25, 8),
      SLOT(ICoreWebView2Controller2, get_DefaultBackgroundColor, 26, 8),
      SLOT(ICoreWebView2Controller2, put_DefaultBackgroundColor, 27, 8),
      SLOT(ICoreWebView2Controller3, get_RasterizationScale, 28, 8),
      SLOT(ICoreWebView2Controller3, put_RasterizationScale, 29, 12),
      SLOT(ICoreWebView2Controller3, add_RasterizationScaleChanged, 32, 12),
      SLOT(ICoreWebView2Controller3, put_BoundsMode, 35, 8),
      SLOT(ICoreWebView2Settings, put_IsWebMessageEnabled, 6, 8),
      SLOT(ICoreWebView2Settings, put_IsBuiltInErrorPageEnabled, 20, 8),
      SLOT(ICoreWebView2, get_Settings, 3, 8),
      SLOT(ICoreWebView2, get_Source, 4, 8),
      SLOT(ICoreWebView2, Navigate, 5, 8),
      SLOT(ICoreWebView2, NavigateToString, 6, 8),
      SLOT(ICoreWebView2, add_NavigationStarting, 7, 12),
      SLOT(ICoreWebView2, remove_NavigationStarting, 8, 12),
      SLOT(ICoreWebView2, add_ContentLoading, 9, 12),
      SLOT(ICoreWebView2, remove_ContentLoading, 10, 12),
      SLOT(ICoreWebView2, add_SourceChanged, 11, 12),
      SLOT(ICoreWebView2, remove_SourceChanged, 12, 12),
      SLOT(ICoreWebView2, add_NavigationCompleted, 15, 12),
      SLOT(ICoreWebView2, remove_NavigationCompleted, 16, 12),
      SLOT(ICoreWebView2, add_ProcessFailed, 25, 12),
      SLOT(ICoreWebView2, remove_ProcessFailed, 26, 12),
      SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27, 12),
      SLOT(ICoreWebView2, RemoveScriptToExecuteOnDocumentCreated, 28, 8),
      SLOT(ICoreWebView2, ExecuteScript, 29, 12),
      SLOT(ICoreWebView2, CapturePreview, 30, 16),
      SLOT(ICoreWebView2, Reload, 31, 4),
      SLOT(ICoreWebView2, PostWebMessageAsString, 33, 8),
      SLOT(ICoreWebView2, add_WebMessageReceived, 34, 12),
      SLOT(ICoreWebView2, remove_WebMessageReceived, 35, 12),
      SLOT(ICoreWebView2, CallDevToolsProtocolMethod, 36, 16),
      SLOT(ICoreWebView2, get_CanGoBack, 38, 8),
      SLOT(ICoreWebView2, get_CanGoForward, 39, 8),
      SLOT(ICoreWebView2, GoBack, 40, 4),
      SLOT(ICoreWebView2, GoForward, 41, 4),
      SLOT(ICoreWebView2, Stop, 43, 4),
      SLOT(ICoreWebView2, add_DocumentTitleChanged, 46, 12),
      SLOT(ICoreWebView2, remove_DocumentTitleChanged, 47, 12),
      SLOT(ICoreWebView2, get_DocumentTitle, 48, 8),
      SLOT(ICoreWebView2, AddWebResourceRequestedFilter, 57, 12),
      SLOT(ICoreWebView2, remove_WindowCloseRequested, 60, 12),
      SLOT(ICoreWebView2_2, add_WebResourceResponseReceived, 61, 12),
      SLOT(ICoreWebView2_2, get_Environment, 67, 8),
      SLOT(ICoreWebView2_3, TrySuspend, 68, 8),
      SLOT(ICoreWebView2_3, get_IsSuspended, 70, 8),
      SLOT(ICoreWebView2_3, SetVirtualHostNameToFolderMapping, 71, 16),
      SLOT(ICoreWebView2_3, ClearVirtualHostNameToFolderMapping, 72, 8),
      SLOT(ICoreWebView2, add_NewWindowRequested, 44, 12),
      SLOT(ICoreWebView2, remove_NewWindowRequested, 45, 12),
      SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_NewWindow, 4, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_IsUserInitiated, 8, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_WindowFeatures, 10, 8),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3, 8),
      SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8, 8),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_NavigationId, 9, 8),
      SLOT(ICoreWebView2NavigationCompletedEventArgs, get_IsSuccess, 3, 8),
      SLOT(ICoreWebView2NavigationCompletedEventArgs, get_WebErrorStatus, 4, 8),
      SLOT(ICoreWebView2NavigationCompletedEventArgs, get_NavigationId, 5, 8),
      SLOT(ICoreWebView2ContentLoadingEventArgs, get_IsErrorPage, 3, 8),
      SLOT(ICoreWebView2ContentLoadingEventArgs, get_NavigationId, 4, 8),
      SLOT(ICoreWebView2SourceChangedEventArgs, get_IsNewDocument, 3, 8),
      SLOT(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind, 3, 8),
      SLOT(ICoreWebView2ProcessFailedEventArgs2, get_Reason, 4, 8),
      SLOT(ICoreWebView2ProcessFailedEventArgs2, get_ExitCode, 5, 8),
      SLOT(ICoreWebView2ProcessFailedEventArgs2, get_FrameInfosForFailedProcess, 7, 8),
      SLOT(ICoreWebView2MoveFocusRequestedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2FocusChangedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2AcceleratorKeyPressedEventHandler, Invoke, 3, 12),
      SLOT(ICoreWebView2MoveFocusRequestedEventArgs, get_Reason, 3, 8),
      SLOT(ICoreWebView2MoveFocusRequestedEventArgs, put_Handled, 5, 8),
      SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_KeyEventKind, 3, 8),
      SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_VirtualKey, 4, 8),
      SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, get_PhysicalKeyStatus, 6, 8),
      SLOT(ICoreWebView2AcceleratorKeyPressedEventArgs, put_Handled, 8, 8),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 4, 8),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString, 5, 8),
  };
  // EXPECT rather than ASSERT lets one run report every shifted slot, and the streamed name tells
  // which method moved.
  for (const Slot& s : slots) {
    EXPECT_EQ(s.Slot, s.ExpectedSlot) << s.Method;
    // A slot can match while the bytes differ. For example, a RECT passed by pointer would make
    // put_Bounds 8 instead of 20.
    EXPECT_EQ(s.Bytes, s.ExpectedBytes) << s.Method;
  }
}

// What the trust checks and the browser's switches call: the message's Source and every
// setter of ICoreWebView2Settings to Settings4 that zkTamrelSettings reaches.
TEST(WebView2Layout, SourceAndSettingsSlotsMatchTheRuntime) {
  // The settings interfaces continue one another's numbering: ICoreWebView2Settings2 begins at 21
  // after put_IsBuiltInErrorPageEnabled at 20, Settings3's setter sits at 24, and Settings4's
  // setters at 26 and 28. Each boolean setter and the string calls take this plus one 4-byte
  // argument, 8 bytes.
  const Slot slots[] = {
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 3, 8),
      SLOT(ICoreWebView2Settings, put_AreDefaultScriptDialogsEnabled, 8, 8),
      SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10, 8),
      SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12, 8),
      SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 14, 8),
      SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 18, 8),
      SLOT(ICoreWebView2Settings2, get_UserAgent, 21, 8),
      SLOT(ICoreWebView2Settings2, put_UserAgent, 22, 8),
      SLOT(ICoreWebView2Settings3, put_AreBrowserAcceleratorKeysEnabled, 24, 8),
      SLOT(ICoreWebView2Settings4, put_IsPasswordAutosaveEnabled, 26, 8),
      SLOT(ICoreWebView2Settings4, put_IsGeneralAutofillEnabled, 28, 8),
  };
  // Checked as in the first table, so a failure here also names the method whose slot or byte
  // count moved.
  for (const Slot& s : slots) {
    EXPECT_EQ(s.Slot, s.ExpectedSlot) << s.Method;
    EXPECT_EQ(s.Bytes, s.ExpectedBytes) << s.Method;
  }
}
