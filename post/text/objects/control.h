// The base of everything that has a place on the text screen.
#pragma once

#include <string>

#include "engine/model/records.h"
#include "post/console/color_scheme.h"
#include "post/text/objects/object.h"
#include "post/text/objects/screen_layout.h"

class Control;

struct ControlMethods : ObjectMethods {
  Control* (*Create)();
  EFI_STATUS (*Initialize)(Control& self, const CONTROL_INFO& info);
  // Anything but success means that the control does not take the focus.
  EFI_STATUS (*SetFocus)(Control& self, bool focused);
  // The rows that the control needs in `frame`; 0 when it cannot tell.
  size_t (*GetHeight)(Control& self, const FRAME_LAYOUT& frame);
};

// What Draw returns for a control that it drew greyed out.
constexpr EFI_STATUS kDrawnGreyed = 3;

class Control : public Object {
 public:
  // What a control's condition makes of it.
  enum class Look { Normal, Greyed, Hidden };

  EFI_STATUS Initialize(const CONTROL_INFO& info) { return Table().Initialize(*this, info); }
  EFI_STATUS SetFocus(bool focused) { return Table().SetFocus(*this, focused); }
  size_t GetHeight(const FRAME_LAYOUT& frame) { return Table().GetHeight(*this, frame); }

  void SetPosition(size_t column, size_t row);
  void SetDimensions(size_t width, size_t height);
  // A zero leaves that colour as it is.
  void SetAttributes(uint8_t foreground, uint8_t background);
  void SetFrameKind(FrameKind kind) { frameKind_ = kind; }

  CONTROL_INFO& Info() { return info_; }
  const CONTROL_INFO& Info() const { return info_; }
  size_t Column() const { return column_; }
  size_t Row() const { return row_; }
  size_t Width() const { return width_; }
  size_t Height() const { return height_; }
  uint8_t Attribute() const { return foreground_ | background_; }
  bool HasFocus() const { return focused_; }
  // The user is in the middle of changing the value.
  bool IsEditing() const { return editing_; }
  void SetEditing(bool editing) { editing_ = editing; }

  Look EvaluateLook() const;
  bool Contains(const MOUSE_EVENT_RECORD& pointer) const;

  EFI_STATUS OnInitialize(const CONTROL_INFO& info);
  EFI_STATUS OnFocus(bool) { return EFI_UNSUPPORTED; }
  size_t OnMeasure(const FRAME_LAYOUT&) { return 0; }

 protected:
  explicit Control(const ControlMethods& methods);
  ~Control() = default;

  // A string of the package that the control came from.
  std::u16string Text(uint16_t id) const;
  // Counts one timer event; true each time the control's refresh period has passed.
  bool CountDownRefresh();

  CONTROL_INFO info_{};
  COLOR_SCHEME colors_{};  // As it was when the control was made.
  size_t column_ = 0;
  size_t row_ = 0;
  size_t width_ = 0;
  size_t height_ = 0;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;
  bool focused_ = false;
  bool editing_ = false;
  FrameKind frameKind_ = FrameKind::Questions;

 private:
  const ControlMethods& Table() const { return static_cast<const ControlMethods&>(Methods()); }

  uint8_t refreshCountdown_ = 0;
};

// The method table of a control class.
template <class Class>
inline constinit ControlMethods gControlMethods = {
    MakeObjectMethods<Class>(),
    []() -> Control* { return new Class; },
    [](Control& self, const CONTROL_INFO& info) {
      return static_cast<Class&>(self).OnInitialize(info);
    },
    [](Control& self, bool focused) { return static_cast<Class&>(self).OnFocus(focused); },
    [](Control& self, const FRAME_LAYOUT& frame) {
      return static_cast<Class&>(self).OnMeasure(frame);
    },
};
