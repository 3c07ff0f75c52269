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
      : source_(source), remove_(remove), token_(token) {}
  ~TEventToken() { reset(); }
  TEventToken(TEventToken&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)), token_(other.token_) {
    source_.Swap(other.source_);
  }
  TEventToken& operator=(TEventToken&& other) noexcept {
    if (this != &other) {
      reset();
      source_.Swap(other.source_);  // a swap: this ComPtr's move assignment copies
      remove_ = std::exchange(other.remove_, nullptr);
      token_ = other.token_;
    }
    return *this;
  }
  TEventToken(const TEventToken&) = delete;
  TEventToken& operator=(const TEventToken&) = delete;

  explicit operator bool() const { return static_cast<bool>(source_); }
  // Removes the subscription now (the engine's answer is not examined) and lets the source go.
  void reset() {
    if (!source_) return;
    // Emptied first: a removal that ends in this holder's reset finds nothing left to remove.
    Microsoft::WRL::ComPtr<Source> source;
    source.Swap(source_);
    (source.Get()->*std::exchange(remove_, nullptr))(token_);
  }

 private:
  Microsoft::WRL::ComPtr<Source> source_;
  TRemove remove_ = nullptr;
  EventRegistrationToken token_{};
};

// Subscribes handler through add; an empty token when the engine refuses.
template <class Source, class Add, class Handler>
TEventToken<Source> SubscribeEvent(Source* source, Add add, typename TEventToken<Source>::TRemove remove,
                                   Handler* handler) {
  EventRegistrationToken token{};
  if (FAILED((source->*add)(handler, &token))) return TEventToken<Source>();
  return TEventToken<Source>(source, remove, token);
}
