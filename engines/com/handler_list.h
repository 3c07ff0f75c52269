#pragma once
// The event handlers one COM object holds (the webview's and the controller's): registration
// with a fresh token, removal by token, and the handlers of one event for a delivery.
#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "com_object.h"

namespace engine {

class HandlerList {
 public:
  struct Registration {
    int32_t kind;
    int64_t token;
    Ref<IUnknown> handler;
  };

  HRESULT Add(int32_t kind, IUnknown* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    token->value = nextToken_++;
    handlers_.push_back(Registration{kind, token->value, Ref<IUnknown>::Share(handler)});
    return S_OK;
  }

  // A token of another event, or one already removed, changes nothing.
  void Remove(int32_t kind, EventRegistrationToken token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->kind == kind && it->token == token.value) {
        Registration gone = std::move(*it);  // released after the list is consistent again
        handlers_.erase(it);
        return;
      }
    }
  }

  bool IsRegistered(int64_t token) const {
    for (const Registration& r : handlers_)
      if (r.token == token) return true;
    return false;
  }

  // Handlers of one kind registered now, held for the duration of a delivery.
  std::vector<Registration> Snapshot(int32_t kind) const {
    std::vector<Registration> out;
    for (const Registration& r : handlers_)
      if (r.kind == kind) out.push_back(r);
    return out;
  }

  size_t Count() const { return handlers_.size(); }

  // Every handler goes; handlers may call back into their object while being released.
  void Drop() {
    std::vector<Registration> gone;
    gone.swap(handlers_);
  }

 private:
  std::vector<Registration> handlers_;
  int64_t nextToken_ = 1;
};

}  // namespace engine
