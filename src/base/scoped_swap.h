// A temporary value for a hook or a mode variable: the guard puts the new value in and, when it
// goes out of scope, the value it found there back, also on an early return.
#pragma once

#include <type_traits>

template <class T>
class ScopedSwap {
 public:
  ScopedSwap(T& slot, std::type_identity_t<T> value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~ScopedSwap() { slot_ = saved_; }
  ScopedSwap(const ScopedSwap&) = delete;
  ScopedSwap& operator=(const ScopedSwap&) = delete;

 private:
  T& slot_;
  T saved_;
};
