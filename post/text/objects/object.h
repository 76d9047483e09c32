// The root of the text-mode classes.
//
// An object's operations are reached through its class's method table, which is plain writable
// data rather than a C++ vtable, so that board code can replace single entries at run time. A
// class implements an operation by declaring the `On...` member of that name, which hides its
// base's; only the table calls those members.
#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/buffer.h"
#include "post/text/objects/action.h"

class Object;

// What a control asks of its container.
struct CONTROL_CALLBACK_DATA {
  enum class Kind { GoToPage, StoreValue, Choose, StorePassword, ChangeRootPage };

  Kind kind;
  uint32_t target = 0;  // A page, a variable, or the button or item that was chosen.
  size_t offset = 0;    // Of the value inside the variable.
  ByteView value = {};  // Valid during the call only.
};

struct ObjectMethods {
  void (*Destroy)(Object& self);
  EFI_STATUS (*Draw)(Object& self);
  // Succeeds when the event was consumed; EFI_UNSUPPORTED leaves it to the next object.
  EFI_STATUS (*HandleAction)(Object& self, ACTION_DATA& event);
};

class Object {
 public:
  // `request` is null when the user cancelled.
  using Callback = std::function<void(Object& sender, const CONTROL_CALLBACK_DATA* request)>;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void Destroy() { methods_.Destroy(*this); }
  EFI_STATUS Draw() { return methods_.Draw(*this); }
  EFI_STATUS HandleAction(ACTION_DATA& event) { return methods_.HandleAction(*this, event); }
  void SetCallback(Callback callback) { callback_ = std::move(callback); }

  EFI_STATUS OnDraw() { return EFI_SUCCESS; }
  EFI_STATUS OnAction(ACTION_DATA&) { return EFI_UNSUPPORTED; }

 protected:
  explicit Object(const ObjectMethods& methods) : methods_(methods) {}
  ~Object() = default;

  const ObjectMethods& Methods() const { return methods_; }

  void Request(const CONTROL_CALLBACK_DATA& request) {
    if (callback_) callback_(*this, &request);
  }
  void Cancel() {
    if (callback_) callback_(*this, nullptr);
  }

 private:
  const ObjectMethods& methods_;
  Callback callback_;
};

template <class Class>
constexpr ObjectMethods MakeObjectMethods() {
  return {
      .Destroy = [](Object& self) { delete static_cast<Class*>(&self); },
      .Draw = [](Object& self) { return static_cast<Class&>(self).OnDraw(); },
      .HandleAction = [](Object& self,
                         ACTION_DATA& event) { return static_cast<Class&>(self).OnAction(event); },
  };
}

// The method table of a class that derives from Object but is no Control.
template <class Class>
inline constinit ObjectMethods gObjectMethods = MakeObjectMethods<Class>();

struct ObjectDeleter {
  void operator()(Object* object) const { object->Destroy(); }
};

// Owns an object through any of its bases.
template <class Class>
using Owned = std::unique_ptr<Class, ObjectDeleter>;

constexpr EFI_STATUS HandledIf(bool handled) { return handled ? EFI_SUCCESS : EFI_UNSUPPORTED; }
