// The colours, images and text settings that attributes give to a widget.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "gui/widgets/attributes.h"
#include "platform/gfx/bitmap.h"
#include "platform/protocols/vendor_image.h"

class CTextLabel;
class CView;

enum class Look : uint8_t { Normal, Focus, Disabled, Hover, HoverFocus };
inline constexpr std::array kLooks = {Look::Normal, Look::Focus, Look::Disabled, Look::Hover,
                                      Look::HoverFocus};

template <typename T>
struct PER_LOOK {
  T normal{};
  T focus{};
  T disabled{};
  T hover{};
  T hoverFocus{};

  constexpr T& operator[](Look look) { return this->*Member(look); }
  constexpr const T& operator[](Look look) const { return this->*Member(look); }

 private:
  static constexpr T PER_LOOK::*Member(Look look) {
    constexpr std::array kMembers = {&PER_LOOK::normal, &PER_LOOK::focus, &PER_LOOK::disabled,
                                     &PER_LOOK::hover, &PER_LOOK::hoverFocus};
    return kMembers[static_cast<size_t>(look)];
  }
};

// The look that an attribute is for, given one attribute per look ({} where there is none).
std::optional<Look> FindLook(const PER_LOOK<Attribute>& attributes, Attribute id);

// An image by name or by number; the name wins.
struct IMAGE_REF {
  std::variant<std::monostate, std::string, EFI_GUID> name = {};  // of a file or a firmware file
  EFI_GUID package = ZELT_GUI_IMAGE_PACKAGE_GUID;
  uint16_t number = 0;

  bool HasName() const { return !std::holds_alternative<std::monostate>(name); }
  bool IsSet() const { return HasName() || number != 0; }
  void SetName(const AttributeValue& value);
  void SetPackage(const AttributeValue& value);

  // From the image cache; null when nothing is set or nothing can be loaded.
  const SkBitmap* Load() const;
  // Another image of the same package; null for number 0.
  const SkBitmap* LoadNumber(uint16_t other) const;
  // Gives the view this image and shows it. False, and nothing done, when none is set.
  bool ShowOn(CView* view) const;
  // The same with another image of the same package.
  bool ShowNumberOn(CView* view, uint16_t other) const;
};

// The attributes that set one IMAGE_REF.
struct IMAGE_ATTRIBUTES {
  Attribute name{};
  Attribute package{};
  Attribute number{};

  // False when the attribute is none of the three.
  bool Apply(const GUI_ATTRIBUTE& attribute, IMAGE_REF& image) const;
};

// Design pixels, as given; ScaleX and ScaleY turn them into screen pixels.
struct LAYOUT_VALUES {
  Orientation orientation = Orientation::Unset;
  int32_t extraCrossSize = 0;
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t spacingX = 0;
  int32_t spacingY = 0;
  int32_t listStart = 0;
  int32_t listSpacing = 0;
};

int32_t ScaleX(int32_t designPixels);
int32_t ScaleY(int32_t designPixels);

inline constexpr SkColor kAccentColour = 0xFFF2B700;
inline constexpr SkColor kDarkGrey = 0xFF404040;

struct WIDGET_STYLE {
  PER_LOOK<SkColor> text = {.normal = kDarkGrey};
  PER_LOOK<SkColor> background = {};
  // The outline and the interior of the widget's box.
  PER_LOOK<SkColor> border = {kColorWhite, kAccentColour, 0, kAccentColour, 0};
  PER_LOOK<SkColor> fill = {0x33FFFFFF, 0x33FFFFFF, 0x0CFFFFFF, 0x33FFFFFF, 0};
  SkColor selectedText = 0;
  PER_LOOK<IMAGE_REF> images = {};  // no attribute sets the disabled one
  PER_LOOK<IMAGE_REF> icons = {};
  std::optional<EFI_GUID> font = {};
  int32_t textSize = 0;  // 0 keeps a label's own size
  LAYOUT_VALUES layout = {};

  // Stores an attribute that belongs here and ignores the others.
  void Apply(const GUI_ATTRIBUTE& attribute);
  // Gives a label the font and the text size, each if it is set.
  void ApplyFont(CTextLabel* label) const;
};

// The look whose image (not icon) an attribute sets.
std::optional<Look> FindImageLook(Attribute id);
