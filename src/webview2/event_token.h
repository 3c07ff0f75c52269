#pragma once
// TEventToken: one event subscription on an engine object, removed when the holder is reset or
// destroyed (once, never when the subscription failed). The holder keeps its own reference to
// the source it subscribed on, so the removal always reaches a live object, whatever its owner
// has let go of meanwhile.
#include <eventtoken.h>
#include <windows.h>
#include <wrl/client.h>
#include <utility>

template <class Source>
class TEventToken {
 public:
  using TRemove = HRESULT (STDMETHODCALLTYPE Source::*)(EventRegistrationToken);

  TEventToken() = default;
  TEventToken(Source* source, TRemove remove, EventRegistrationToken token)
      : FSource(source), FRemove(remove), FToken(token) {}
  ~TEventToken() { Reset(); }
  TEventToken(TEventToken&& other) noexcept : FRemove(std::exchange(other.FRemove, nullptr)), FToken(other.FToken) {
    FSource.Swap(other.FSource);
  }
  TEventToken& operator=(TEventToken&& other) noexcept {
    if (this != &other) {
      Reset();
      FSource.Swap(other.FSource);  // a swap: this ComPtr's move assignment copies
      FRemove = std::exchange(other.FRemove, nullptr);
      FToken = other.FToken;
    }
    return *this;
  }
  TEventToken(const TEventToken&) = delete;
  TEventToken& operator=(const TEventToken&) = delete;

  explicit operator bool() const { return static_cast<bool>(FSource); }
  // Removes the subscription now (the engine's answer is not examined) and lets the source go.
  void Reset() {
    if (!FSource) return;
    // Emptied first: a removal that ends in this holder's reset finds nothing left to remove.
    Microsoft::WRL::ComPtr<Source> source;
    source.Swap(FSource);
    (source.Get()->*std::exchange(FRemove, nullptr))(FToken);
  }

 private:
  Microsoft::WRL::ComPtr<Source> FSource;
  TRemove FRemove = nullptr;
  EventRegistrationToken FToken{};
};

// Subscribes handler through add; an empty token when the engine refuses.
template <class Source, class Add, class Handler>
TEventToken<Source> SubscribeEvent(Source* source, Add add, typename TEventToken<Source>::TRemove remove,
                                   Handler* handler) {
  EventRegistrationToken token{};
  if (FAILED((source->*add)(handler, &token))) return TEventToken<Source>();
  return TEventToken<Source>(source, remove, token);
}
