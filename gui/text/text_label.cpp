#include "gui/text/text_label.h"

#include "gui/text/font_table.h"
#include "gui/text/text_box.h"

namespace {

// Added to the text's height when the view follows it.
constexpr int32_t kHeightSlack = 4;
// The shadow is offset and blurred by its size less this.
constexpr int32_t kShadowInset = 2;

}  // namespace

CTextLabel::CTextLabel(CView* parent) {
  SetKindTag(kKind);
  CreateView(parent)->SetHasContent(true);
}

void CTextLabel::SetText(std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  text_ = text;
  if (GetView()) SizeView();
}

int32_t CTextLabel::MeasureText(std::u16string_view text) const {
  return MakeTextBox(text).GetSingleLineWidth();
}

void CTextLabel::SetLineSpacing(float multiplier, float addition) {
  Restyle(spacingMultiplier_, multiplier);
  Restyle(spacingAddition_, addition);
}

void CTextLabel::SetShadow(int32_t size, uint32_t colour) {
  Restyle(shadowSize_, size);
  Restyle(shadowColour_, colour);
}

CTextBox CTextLabel::MakeTextBox(std::u16string_view text) const {
  SkPaint paint{.antiAlias = true, .typeface = FindGuiFont(fontKey_)};
  if (GetView()) paint.color = GetView()->GetColour();
  if (textSize_ > 0) paint.textSize = static_cast<float>(textSize_);
  return {text,
          {paint, paint.textSize * spacingMultiplier_ + spacingAddition_, multiLine_, wordWrap_}};
}

int32_t CTextLabel::GetTextWidthIn(int32_t viewWidth) const {
  return viewWidth - 2 * marginX_ - rightPadding_;
}

void CTextLabel::SizeView() {
  CView* view = GetView();
  view->Redraw();
  if (!view->IsAutoSize() && !view->IsAutoHeight() && !view->IsAutoWidth()) return;

  const CTextBox box = MakeTextBox(text_);
  const int32_t shadowRoom = view->IsShadowEnabled() ? 2 * shadowSize_ : 0;
  const auto fitHeight = [&](const CView* room) {
    const float textHeight = box.GetHeight(room ? GetTextWidthIn(room->GetWidth()) : 0);
    view->SetHeight(static_cast<int32_t>(textHeight) + 2 * marginY_ + kHeightSlack + shadowRoom);
  };
  const auto fitWidth = [&] {
    view->SetWidth(box.GetSingleLineWidth() + 2 * marginX_ + rightPadding_ + shadowRoom);
  };
  if (view->IsAutoSize()) {
    fitHeight(view->GetParent());
    fitWidth();
  } else if (view->IsAutoHeight()) {
    fitHeight(view);
  } else {
    fitWidth();
  }
}

void CTextLabel::Draw(SkCanvas& canvas) {
  const CView* view = GetView();
  const CTextBox::PLACEMENT placement{
      SkRect::MakeXYWH(marginX_ + leftPadding_, marginY_, GetTextWidthIn(view->GetWidth()),
                       view->GetHeight() - 2 * marginY_),
      view->GetWidth(), horizontalAlignment_, verticalAlignment_};
  CTextBox box = MakeTextBox(text_);

  if (view->IsShadowEnabled() && !text_.empty()) {
    const float offset = static_cast<float>(shadowSize_ - kShadowInset);
    CTextBox shadow = box;
    shadow.SetPlainColour(shadowColour_);
    shadow.SetBlur({offset, BlurStyle::Normal});
    const SkCanvasSaver saver(canvas);
    canvas.translate(offset, offset);
    shadow.Draw(canvas, placement, caret_);
  }
  box.SetBlur({static_cast<float>(glowRadius_), view->GetBlurStyle()});
  box.Draw(canvas, placement, caret_);
}
