#pragma once

#include <cstdint>
#include <utility>

class CWeakLink;

// Base of views, elements, layouts and delegates. An object starts with one reference, its
// creator's; use Make or Create instead of a bare new.
class CRefCounted {
 public:
  CRefCounted(const CRefCounted&) = delete;
  CRefCounted& operator=(const CRefCounted&) = delete;

  void AddRef() { ++references_; }
  // The last release clears every WeakRef to the object and then destroys it.
  void Release();

 protected:
  CRefCounted() = default;
  virtual ~CRefCounted();

 private:
  friend class CWeakLink;
  void ClearWeakLinks();

  int32_t references_ = 1;
  CWeakLink* weakLinks_ = nullptr;
};

// Holds one reference. A local Ref<CView> keeps a view, its element and its children alive across
// a callback that may rebuild the page.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~Ref() {
    if (object_) object_->Release();
  }
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  operator T*() const { return object_; }

 private:
  template <typename U, typename... Args>
  friend Ref<U> Make(Args&&... args);

  T* object_ = nullptr;
};

// Constructs an object and hands the creator's reference to the caller.
template <typename T, typename... Args>
Ref<T> Make(Args&&... args) {
  Ref<T> made;
  made.object_ = new T(std::forward<Args>(args)...);
  return made;
}

// Constructs a view or an element under a parent view and drops the creator's reference at once:
// the result belongs to the scene tree.
template <typename T, typename... Args>
T* Create(Args&&... args) {
  T* created = new T(std::forward<Args>(args)...);
  created->Release();
  return created;
}

// The untyped half of WeakRef: a node in its target's list of weak references.
class CWeakLink {
 public:
  using GoneHandler = void (*)();

  CWeakLink() = default;
  CWeakLink(const CWeakLink& other) noexcept { Point(other.target_); }
  CWeakLink& operator=(const CWeakLink& other) noexcept {
    if (this != &other) Point(other.target_);
    return *this;
  }
  ~CWeakLink() { Point(nullptr); }

  void Point(CRefCounted* target);
  CRefCounted* Target() const { return target_; }
  // Called when the target dies, once the link is clear; not when the link is pointed elsewhere.
  // Belongs to this link: neither copied nor assigned.
  void SetGoneHandler(GoneHandler handler) { onGone_ = handler; }

 private:
  friend class CRefCounted;

  CRefCounted* target_ = nullptr;
  GoneHandler onGone_ = nullptr;
  CWeakLink* next_ = nullptr;
  CWeakLink* previous_ = nullptr;
};

// A pointer that owns nothing and becomes null when its target dies.
template <typename T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* object) { link_.Point(object); }

  T* Get() const { return static_cast<T*>(link_.Target()); }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }

  void SetGoneHandler(CWeakLink::GoneHandler handler) { link_.SetGoneHandler(handler); }

 private:
  CWeakLink link_;
};
