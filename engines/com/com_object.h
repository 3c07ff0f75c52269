#pragma once
// Reference counting and QueryInterface shared by every COM object of the double: each object
// implements exactly one interface and answers IUnknown and that interface's IID only.
#include <windows.h>

#include "engine_abi.h"
#include "live_objects.h"

namespace engine {

template <typename Interface, const GUID& Iid>
class TComObject : public Interface {
 public:
  TComObject() { ObjectCreated(); }
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualGUID(riid, engine_abi::kIidUnknown) || IsEqualGUID(riid, Iid)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&FRefs)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&FRefs);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  // Objects start with one reference, owned by whoever created them.
  virtual ~TComObject() { ObjectDestroyed(); }

 private:
  LONG FRefs = 1;
};

// Owning pointer to a COM interface (the double does not depend on WRL).
template <typename T>
class TRef {
 public:
  TRef() = default;
  TRef(T* p, bool addRef) : FP(p) {
    if (FP && addRef) FP->AddRef();
  }
  static TRef Adopt(T* p) { return TRef(p, false); }
  static TRef Share(T* p) { return TRef(p, true); }
  TRef(const TRef& o) : FP(o.FP) {
    if (FP) FP->AddRef();
  }
  TRef(TRef&& o) noexcept : FP(o.FP) { o.FP = nullptr; }
  TRef& operator=(TRef o) noexcept {
    T* t = FP;
    FP = o.FP;
    o.FP = t;
    return *this;
  }
  ~TRef() {
    if (FP) FP->Release();
  }
  T* Get() const { return FP; }
  T* operator->() const { return FP; }
  explicit operator bool() const { return FP != nullptr; }
  // Hands one reference out through an [out] pointer.
  T* Detach() {
    T* t = FP;
    FP = nullptr;
    return t;
  }
  void Reset() { TRef().Swap(*this); }
  void Swap(TRef& o) noexcept {
    T* t = FP;
    FP = o.FP;
    o.FP = t;
  }

 private:
  T* FP = nullptr;
};

}  // namespace engine
