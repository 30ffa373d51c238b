// SPDX-License-Identifier: Apache-2.0
// An owning handle for one translator reference.
//
// Every lookup hands out one reference that the caller gives back with one
// Release. A handle does that giving back when it goes out of scope, on every
// way out, so a reference held across more than one statement is held by a
// handle:
//
//   ryx::XlateRef t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("MyApp", "fr"));
//   if (t) std::puts(t->Translate("Greeting"));
//   // t's reference is given back here
//
// Header-only: it adds nothing to what the library exports.
#ifndef RYXLATE_REF_H_
#define RYXLATE_REF_H_

#include <cstddef>
#include <utility>

#include "RyXlate.h"

namespace ryx {

// Owns at most one reference of a T, where T is CRyXlate or a class derived
// from it (anything with AddRef and Release). Copying takes another reference
// with AddRef; moving hands the reference over; destruction and reset give it
// back with Release. A handle may hold null. One handle is used by one thread
// at a time, like any value; the translator it points to is thread-safe.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;

  // Takes over the reference that `translator` carries, such as the one a
  // lookup returns. Null gives an empty handle.
  static Ref Adopt(T* translator) noexcept { return Ref(translator); }
  // Takes a new reference of `translator` with AddRef. Null gives an empty
  // handle.
  static Ref Share(T* translator) noexcept {
    if (translator != nullptr) translator->AddRef();
    return Ref(translator);
  }

  Ref(const Ref& other) noexcept : m_Translator(other.m_Translator) {
    if (m_Translator != nullptr) m_Translator->AddRef();
  }
  Ref(Ref&& other) noexcept : m_Translator(other.m_Translator) {
    other.m_Translator = nullptr;
  }
  // A handle of a derived translator converts to one of its base.
  template <class U>
  Ref(Ref<U>&& other) noexcept : m_Translator(other.Detach()) {}

  Ref& operator=(Ref other) noexcept {
    std::swap(m_Translator, other.m_Translator);
    return *this;
  }
  ~Ref() { reset(); }

  // Gives the reference back (when there is one) and leaves the handle empty.
  void reset() noexcept {
    T* old = m_Translator;
    m_Translator = nullptr;
    if (old != nullptr) old->Release();
  }
  // Hands the reference to the caller, who now owns one Release of it; the
  // handle is left empty.
  T* Detach() noexcept {
    T* translator = m_Translator;
    m_Translator = nullptr;
    return translator;
  }

  T* get() const noexcept { return m_Translator; }
  T* operator->() const noexcept { return m_Translator; }
  T& operator*() const noexcept { return *m_Translator; }
  explicit operator bool() const noexcept { return m_Translator != nullptr; }

 private:
  explicit Ref(T* translator) noexcept : m_Translator(translator) {}

  T* m_Translator = nullptr;
};

// Handles compare by the translator they hold, with each other and with null.
template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
  return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const Ref<T>& a, const Ref<U>& b) noexcept {
  return a.get() != b.get();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) noexcept {
  return a.get() == nullptr;
}
template <class T>
bool operator!=(const Ref<T>& a, std::nullptr_t) noexcept {
  return a.get() != nullptr;
}

// The handle hosts use.
using XlateRef = Ref<CRyXlate>;

}  // namespace ryx

#endif  // RYXLATE_REF_H_
