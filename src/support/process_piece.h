#pragma once
// TProcessPiece: one layer's share of the process-wide state. The plug-in creates every layer's
// piece when it is loaded and destroys them when it is unloaded, in the one order its process
// state lays down (plugin/plugin_state.h); a program that links the layers without the plug-in's
// entry points gets a piece at its first use. A layer never reaches the pieces above it.
//
// The holder itself is a plain pointer, constant-initialised and without a destructor, so it is
// usable before any constructor of the module has run and no static destructor tears it down
// behind the process state's back. Creation is not locked: the plug-in creates every piece at
// load, before any other thread can reach one; a piece used from several threads in a program
// without the entry points locks its creation itself.
#include <utility>

template <class T>
class TProcessPiece {
 public:
  constexpr TProcessPiece() = default;
  TProcessPiece(const TProcessPiece&) = delete;
  TProcessPiece& operator=(const TProcessPiece&) = delete;

  T& Get() {
    if (!FPiece) FPiece = new T();
    return *FPiece;
  }
  bool Exists() const { return FPiece != nullptr; }
  void Start() { Get(); }
  void End() { delete std::exchange(FPiece, nullptr); }

 private:
  T* FPiece = nullptr;
};
