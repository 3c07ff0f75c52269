#pragma once
// TComObject: the IUnknown of a COM object that implements one interface. QueryInterface
// answers IUnknown and that interface only; the count starts at the one reference that
// AdoptComObject takes over (com_adopt.h), and the last Release deletes the object, whose
// destructor may stay private when it names TComObject its friend.
#include <windows.h>
#include <unknwn.h>

template <class Interface, class Derived>
class TComObject : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, Interface::Iid())) {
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
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }

 protected:
  TComObject() = default;
  ~TComObject() = default;

 private:
  volatile LONG FRefs = 1;
};
