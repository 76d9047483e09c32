#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/view/element.h"
#include "gui/view/view.h"
#include "platform/uefi/types.h"

class CTextBox;

// Draws text into its own view, in the view's colour unless a colour escape says otherwise, with a
// drop shadow when the view's shadow is enabled. Make one with Create<CTextLabel>(parent).
// Every setter redraws; only SetText sizes the view, so set the style first.
class CTextLabel : public CElement {
 public:
  static constexpr char16_t kKind[] = u"CTextLabel";

  explicit CTextLabel(CView* parent);

  // Copies the text and sizes the view as its auto-size, auto-width and auto-height flags ask.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_; }
  // The width of a text on one line, in this label's font.
  int32_t MeasureText(std::u16string_view text) const;

  int32_t GetTextSize() const { return textSize_; }
  void SetTextSize(int32_t pixels) { Restyle(textSize_, pixels); }
  void SetFont(const std::optional<EFI_GUID>& key) { Restyle(fontKey_, key); }
  void SetHorizontalAlignment(Alignment alignment) { Restyle(horizontalAlignment_, alignment); }
  void SetVerticalAlignment(Alignment alignment) { Restyle(verticalAlignment_, alignment); }
  void SetMultiLine(bool on) { Restyle(multiLine_, on); }
  // Without word wrap a line is cut at the last character that fits.
  void SetWordWrap(bool on) { Restyle(wordWrap_, on); }
  void SetMarginX(int32_t margin) { Restyle(marginX_, margin); }
  void SetMarginY(int32_t margin) { Restyle(marginY_, margin); }
  // The left padding shifts the text rectangle; the right padding narrows it.
  void SetLeftPadding(int32_t pixels) { Restyle(leftPadding_, pixels); }
  void SetRightPadding(int32_t pixels) { Restyle(rightPadding_, pixels); }
  // Lines are text size x multiplier + addition pixels apart.
  void SetLineSpacing(float multiplier, float addition);
  void SetShadow(int32_t size, uint32_t colour);
  // Blurs the text itself, in the view's blur style; 0 turns that off.
  void SetGlowRadius(int32_t radius) { Restyle(glowRadius_, radius); }
  // The caret stands before the UTF-16 unit with this index; nothing hides it.
  void SetCaret(std::optional<size_t> index) { Restyle(caret_, index); }

  void Draw(SkCanvas& canvas) override;

 private:
  template <typename T>
  void Restyle(T& property, const T& value) {
    if (property == value) return;
    property = value;
    if (GetView()) GetView()->Redraw();
  }

  CTextBox MakeTextBox(std::u16string_view text) const;
  int32_t GetTextWidthIn(int32_t viewWidth) const;
  void SizeView();

  std::u16string text_;
  std::optional<EFI_GUID> fontKey_;
  std::optional<size_t> caret_;
  int32_t textSize_ = 18;
  int32_t marginX_ = 0;
  int32_t marginY_ = 0;
  int32_t leftPadding_ = 0;
  int32_t rightPadding_ = 0;
  int32_t glowRadius_ = 0;
  int32_t shadowSize_ = 4;
  uint32_t shadowColour_ = 0xFF000000;
  float spacingMultiplier_ = 1.0f;
  float spacingAddition_ = 4.0f;
  Alignment horizontalAlignment_ = Alignment::Start;
  Alignment verticalAlignment_ = Alignment::Centre;
  bool multiLine_ = true;
  bool wordWrap_ = true;
};
