#include "gui/widgets/widget_style.h"

#include "gui/images/image_cache.h"
#include "gui/text/text_label.h"
#include "gui/view/screen_surface.h"
#include "gui/view/view.h"

namespace {

using enum Attribute;

struct COLOUR_ATTRIBUTES {
  PER_LOOK<SkColor> WIDGET_STYLE::*colours;
  PER_LOOK<Attribute> ids;
};

constexpr COLOUR_ATTRIBUTES kColourAttributes[] = {
    {&WIDGET_STYLE::text,
     {TextColour, FocusTextColour, DisabledTextColour, HoverTextColour, HoverFocusTextColour}},
    {&WIDGET_STYLE::background,
     {Background, FocusBackground, DisabledBackground, HoverBackground, HoverFocusBackground}},
    {&WIDGET_STYLE::border,
     {BorderColour, FocusBorderColour, DisabledBorderColour, HoverBorderColour,
      HoverFocusBorderColour}},
    {&WIDGET_STYLE::fill,
     {FillColour, FocusFillColour, DisabledFillColour, HoverFillColour, HoverFocusFillColour}},
};

constexpr PER_LOOK<IMAGE_ATTRIBUTES> kImageAttributes = {
    .normal = {ImageName, ImagePackage, Image},
    .focus = {FocusImageName, FocusImagePackage, FocusImage},
    .hover = {HoverImageName, HoverImagePackage, HoverImage},
    .hoverFocus = {HoverFocusImageName, HoverFocusImagePackage, HoverFocusImage},
};

constexpr PER_LOOK<IMAGE_ATTRIBUTES> kIconAttributes = {
    .normal = {{}, IconPackage, Icon},
    .focus = {{}, FocusIconPackage, FocusIcon},
    .disabled = {{}, DisabledIconPackage, DisabledIcon},
    .hover = {{}, HoverIconPackage, HoverIcon},
    .hoverFocus = {{}, HoverFocusIconPackage, HoverFocusIcon},
};

void ApplyLayoutValue(const GUI_ATTRIBUTE& attribute, LAYOUT_VALUES& layout) {
  const int32_t value = attribute.value.Int();
  switch (attribute.id) {
    case Orientation: layout.orientation = static_cast<::Orientation>(value); break;
    case ExtraCrossSize: layout.extraCrossSize = value; break;
    case StartX: layout.startX = value; break;
    case StartY: layout.startY = value; break;
    case SpacingX: layout.spacingX = value; break;
    case SpacingY: layout.spacingY = value; break;
    case ListStart: layout.listStart = value; break;
    case ListSpacing: layout.listSpacing = value; break;
    default: break;
  }
}

}  // namespace

std::optional<Look> FindLook(const PER_LOOK<Attribute>& attributes, Attribute id) {
  for (const Look look : kLooks) {
    if (attributes[look] == id) return look;
  }
  return std::nullopt;
}

std::optional<Look> FindImageLook(Attribute id) {
  for (const Look look : kLooks) {
    const IMAGE_ATTRIBUTES& ids = kImageAttributes[look];
    if (id == ids.name || id == ids.package || id == ids.number) return look;
  }
  return std::nullopt;
}

void IMAGE_REF::SetName(const AttributeValue& value) {
  if (value.Name()) {
    name = std::string(value.Name());
  } else if (value.Guid()) {
    name = *value.Guid();
  }
}

void IMAGE_REF::SetPackage(const AttributeValue& value) {
  if (value.Guid()) package = *value.Guid();
}

const SkBitmap* IMAGE_REF::Load() const {
  if (const auto* file = std::get_if<std::string>(&name)) {
    return GetImageCache().GetCachedImage(*file);
  }
  if (const auto* file = std::get_if<EFI_GUID>(&name)) {
    return GetImageCache().GetFirmwareImage(*file, 0);
  }
  return LoadNumber(number);
}

const SkBitmap* IMAGE_REF::LoadNumber(uint16_t other) const {
  return other != 0 ? GetImageCache().GetFirmwareImage(package, other) : nullptr;
}

bool IMAGE_REF::ShowOn(CView* view) const {
  if (!IsSet()) return false;
  const SkBitmap* image = Load();
  if (!view->IsImageShown()) view->SetImageShown(true);
  if (view->GetImage() != image) view->SetImage(image);
  return true;
}

bool IMAGE_REF::ShowNumberOn(CView* view, uint16_t other) const {
  return IMAGE_REF{.package = package, .number = other}.ShowOn(view);
}

bool IMAGE_ATTRIBUTES::Apply(const GUI_ATTRIBUTE& attribute, IMAGE_REF& image) const {
  if (attribute.id == name) {
    image.SetName(attribute.value);
  } else if (attribute.id == package) {
    image.SetPackage(attribute.value);
  } else if (attribute.id == number) {
    image.number = attribute.value.ImageNumber();
  } else {
    return false;
  }
  return true;
}

int32_t ScaleX(int32_t designPixels) { return static_cast<int32_t>(designPixels * gScaleX); }
int32_t ScaleY(int32_t designPixels) { return static_cast<int32_t>(designPixels * gScaleY); }

void WIDGET_STYLE::Apply(const GUI_ATTRIBUTE& attribute) {
  const auto& [id, value] = attribute;
  for (const auto& [colours, ids] : kColourAttributes) {
    if (const auto look = FindLook(ids, id)) (this->*colours)[*look] = value.Colour();
  }
  for (const Look look : kLooks) {
    kImageAttributes[look].Apply(attribute, images[look]);
    kIconAttributes[look].Apply(attribute, icons[look]);
  }
  if (id == SelectedTextColour) selectedText = value.Colour();
  if (id == TextSize) textSize = value.Int();
  if (id == Font && value.Guid()) font = *value.Guid();
  ApplyLayoutValue(attribute, layout);
}

void WIDGET_STYLE::ApplyFont(CTextLabel* label) const {
  if (font) label->SetFont(font);
  if (textSize != 0) label->SetTextSize(textSize);
}
