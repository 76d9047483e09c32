#pragma once

#include "gui/controls/control.h"

// The base of the push button and the image button: a title on the look's image, and an icon.
class CTitleButton : public CControl {
 public:
  CTextLabel* GetLabel() const { return title_; }

  CView* GetContent() override { return titleView_; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void SyncSelected() override;

 protected:
  explicit CTitleButton(CView* parent);

  // The attributes that both kinds read alike, and what follows the last attribute.
  void ApplyButtonAttribute(const GUI_ATTRIBUTE& attribute);
  void FinishAttributes();

  // Selected, and neither focused, hovered nor disabled: a paler focus look.
  bool IsOnlySelected(Look look) const { return look == Look::Normal && IsSelected(); }
  // Image or background, title alpha, title background and icon; not the text colour.
  void ShowLook(Look look);

  bool HasIcon() const;
  bool IsIconBeside() const;
  // With Attribute::TitleAutoSize these give the button the width of what it shows.
  void ShowTitleAlone(std::u16string_view text);
  void ShowTitleBesideIcon(std::u16string_view text);
  void ShowTitleIn(int32_t width, std::u16string_view text);

  CView* iconView_;
  CView* titleView_;
  CTextLabel* title_;
  IconPlacement placement_ = IconPlacement::None;
  int32_t titleWidth_ = 200;
  SkColor titleBackground_ = 0;
  bool fitsTitle_ = false;

 private:
  SkColor focusTitleBackground_ = 0;
  uint8_t titleAlpha_ = 255;
};
