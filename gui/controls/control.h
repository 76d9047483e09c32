// What the controls have in common.
#pragma once

#include "gui/text/text_label.h"
#include "gui/widgets/container.h"
#include "resources/skin_ids.h"

// A widget whose look follows its state, the pointer and the focus.
class CControl : public CContainer {
 public:
  void SetState(WidgetState state) override { SetStateAndColours(state); }
  void OnMouseEnter(const POINTER_INPUT& input) override { BeginHover(input); }
  void OnMouseLeave(const POINTER_INPUT& input) override { EndHover(input); }
  void OnFocus() override;
  void OnBlur() override;

 protected:
  explicit CControl(CView* parent) : CContainer(parent) {}

  // Notify, under the condition of CanNotify.
  void Report(EventCode code, WidgetValue value = {});
  void ReportPointerEntered() { Report(EventCode::PointerEntered, 0); }
  void ReportPointerLeft() { Report(EventCode::PointerLeft, 1); }
  // Activates on Enter and leaves the other keys to CContainer.
  bool ActivateOnEnter(CONTROL_ACTION action);

  // BeginHover and EndHover, which the parent hears of too.
  bool BeginSharedHover(const POINTER_INPUT& input);
  bool EndSharedHover(const POINTER_INPUT& input);

  // GetLook, but disabled while the control is dimmed.
  Look GetDimmableLook() const { return IsDimmed() ? Look::Disabled : GetLook(); }
  // Gives the view the look's background. Only the normal one is applied when it is 0.
  void ShowBackground(Look look);
  // Without a normal background, the view's present one becomes that. Only at creation, by the
  // first attributes: later the view may be showing a hover or focus background. True then.
  bool AdoptBackground();

 private:
  bool backgroundAdopted_ = false;
};

// A control that shows one text, which fills the content view unless it sizes itself.
class CTextControl : public CControl {
 public:
  CTextLabel* GetLabel() const { return label_; }

  CView* GetContent() override { return label_->GetView(); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CTextControl(CView* parent);

  // The control's size around the label as it is now.
  int32_t GetFittingWidth() const;
  int32_t GetFittingHeight() const;
  // Takes the size of the text in each direction in which the label follows its text.
  void FitToLabel();

 private:
  CTextLabel* label_;
};

// A label of the controls' usual size and colour.
CTextLabel* CreateControlLabel(CView* parent);
void KeepToOneLine(CTextLabel* label);
// Turns on the border, fill and shadow of a widget's box.
void EnableBox(CView* view);

inline IMAGE_REF GetSkinImage(SkinImage image) { return {.number = static_cast<uint16_t>(image)}; }

// Each changes the view only when the colour is another one. Text colour 0 changes nothing.
void ShowTextColour(const CTextLabel* label, SkColor colour);
void ShowBackgroundColour(CView* view, SkColor colour);
void HideImage(CView* view);

// Where something of the size starts when its middle is to lie at the middle of the room.
constexpr int32_t CentreIn(int32_t room, int32_t size) { return room / 2 - size / 2; }
