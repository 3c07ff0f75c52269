#pragma once
// The event handlers one COM object holds (the webview's and the controller's): registration
// with a fresh token, removal by token, and the handlers of one event for a delivery.
#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "com_object.h"

namespace engine {

class THandlerList {
 public:
  struct TRegistration {
    int32_t Kind;
    int64_t Token;
    TRef<IUnknown> Handler;
  };

  HRESULT Add(int32_t kind, IUnknown* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    token->value = FNextToken++;
    FHandlers.push_back(TRegistration{kind, token->value, TRef<IUnknown>::Share(handler)});
    return S_OK;
  }

  // A token of another event, or one already removed, changes nothing.
  void Remove(int32_t kind, EventRegistrationToken token) {
    for (auto it = FHandlers.begin(); it != FHandlers.end(); ++it) {
      if (it->Kind == kind && it->Token == token.value) {
        TRegistration gone = std::move(*it);  // released after the list is consistent again
        FHandlers.erase(it);
        return;
      }
    }
  }

  bool IsRegistered(int64_t token) const {
    for (const TRegistration& r : FHandlers)
      if (r.Token == token) return true;
    return false;
  }

  // Handlers of one kind registered now, held for the duration of a delivery.
  std::vector<TRegistration> Snapshot(int32_t kind) const {
    std::vector<TRegistration> out;
    for (const TRegistration& r : FHandlers)
      if (r.Kind == kind) out.push_back(r);
    return out;
  }

  size_t Count() const { return FHandlers.size(); }

  // Every handler goes; handlers may call back into their object while being released.
  void Drop() {
    std::vector<TRegistration> gone;
    gone.swap(FHandlers);
  }

 private:
  std::vector<TRegistration> FHandlers;
  int64_t FNextToken = 1;
};

}  // namespace engine
