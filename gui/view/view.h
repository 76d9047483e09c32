#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gui/core/ref.h"
#include "gui/view/element.h"
#include "gui/view/layout_manager.h"
#include "gui/view/notification.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/paint.h"
#include "platform/runtime/buffer.h"
#include "platform/uefi/types.h"

class CLayer;

enum class Alignment : uint8_t { Start = 0, Centre = 1, End = 2, None = 3 };

// What a view tells its listeners. A listener hears a code that shares any bit with its mask, so
// the last two also reach listeners of other changes, and the other way round.
enum ViewChange : uint32_t {
  kXChanged = 1,
  kYChanged = 2,
  kWidthChanged = 4,
  kHeightChanged = 8,
  kContentChanged = 16,
  kBroughtToFront = 17,
  kRelaidOut = 18,
};

class CViewListener : public CRefCounted {
 public:
  virtual void OnViewChanged() = 0;
};

// A node of the scene tree. Parents own their children: make one with Create<CView>(parent).
// Setters only record what must be redrawn; the next loop pass draws it. Colours are 0xAARRGGBB.
class CView final : public CRefCounted {
 public:
  explicit CView(CView* parent);

  // Tree. Children are drawn first to last.
  CView* GetParent() const { return parent_; }
  CView* GetFirstChild() const { return firstChild_; }
  CView* GetLastChild() const { return lastChild_; }
  CView* GetNextSibling() const { return nextSibling_; }
  CView* GetPrevSibling() const { return prevSibling_; }
  CView* AppendChild(CView* child);
  void NotifyChildAdded(CView* child);
  // Unlinks the child, tells the layout, then drops the parent's reference.
  void RemoveChild(CView* child);
  void MoveChildToFront(CView* child);
  void MoveChildToBack(CView* child);
  // Puts the listed children in that order, after any that are not listed. Other views are skipped.
  void ReorderChildren(std::span<CView* const> order);
  void BringToFront();
  void SendToBack();
  CView* FindById(uint64_t id);
  // Whether the view hangs under the screen root; one that a callback removed does not.
  bool IsInScene() const;
  // The nearest ancestor that clips, else the screen root.
  CView* GetClipAncestor() const;
  // The nearest ancestor that has a controller, or null.
  CView* GetControlledAncestor() const;

  CElement* GetController() const { return controller_; }
  void SetController(CElement* controller);
  uint64_t GetId() const { return id_; }
  void SetId(uint64_t id) { id_ = id; }

  // Geometry. X and y are relative to the anchor, which is normally the parent. The setters tell
  // listeners and the controller even when the value stays the same.
  int32_t GetX() const { return horizontal_.position; }
  int32_t GetY() const { return vertical_.position; }
  int32_t GetWidth() const { return horizontal_.size; }
  int32_t GetHeight() const { return vertical_.size; }
  int32_t GetAbsoluteX() const { return horizontal_.absolute; }
  int32_t GetAbsoluteY() const { return vertical_.absolute; }
  int32_t GetOffsetXTo(const CView* other) const { return other->GetAbsoluteX() - GetAbsoluteX(); }
  int32_t GetOffsetYTo(const CView* other) const { return other->GetAbsoluteY() - GetAbsoluteY(); }
  SkIRect GetBounds() const {
    return SkIRect::MakeXYWH(GetAbsoluteX(), GetAbsoluteY(), GetWidth(), GetHeight());
  }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);
  bool ContainsPoint(int32_t x, int32_t y) const { return GetBounds().contains(x, y); }
  bool IntersectsScreen() const;
  // Moves the view itself until it lies inside its clip ancestor.
  void ScrollIntoView();

  CView* GetAnchor() const { return anchor_; }
  void SetAnchor(CView* anchor);
  // Children added from now on take this anchor, unless they anchor to the parent.
  void SetChildAnchor(CView* anchor) { childAnchor_ = anchor; }
  void SetAnchorToParent(bool on) { anchorToParent_ = on; }

  // Layout.
  CLayoutManager* GetLayoutManager() const { return layoutManager_; }
  void SetLayoutManager(CLayoutManager* manager);
  void Relayout();
  void AutoSize();
  void AutoSizeAndRelayout(bool relayout);
  Alignment GetHorizontalAlignment() const { return horizontal_.alignment; }
  Alignment GetVerticalAlignment() const { return vertical_.alignment; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  // The distance kept from the parent's edge with Alignment::Start and Alignment::End.
  int32_t GetMarginX() const { return horizontal_.margin; }
  int32_t GetMarginY() const { return vertical_.margin; }
  void SetMarginX(int32_t margin) { horizontal_.margin = margin; }
  void SetMarginY(int32_t margin) { vertical_.margin = margin; }
  // The view fits its content, or only its width or height follows the content.
  bool IsAutoSize() const { return autoSize_; }
  bool IsAutoWidth() const { return autoWidth_; }
  bool IsAutoHeight() const { return autoHeight_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetAutoWidth(bool on) { autoWidth_ = on; }
  void SetAutoHeight(bool on) { autoHeight_ = on; }
  // Added to the content's width by AutoSize.
  void SetExtraWidths(int32_t left, int32_t right) { extraWidth_ = left + right; }
  // Excluded from layout: layouts skip the view and its moves do not relay out the parent.
  bool IsPlacedByHand() const { return placedByHand_; }
  void SetPlacedByHand(bool on) { placedByHand_ = on; }
  // ScrollIntoView follows every change of size.
  void SetKeepVisible(bool on) { keepVisible_ = on; }

  // Look.
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool ClipsChildren() const { return clipChildren_; }
  void SetClipChildren(bool on);
  uint32_t GetColour() const { return colour_; }  // children made later inherit it
  void SetColour(uint32_t colour);
  uint32_t GetBackgroundColour() const { return backgroundColour_; }
  void SetBackgroundColour(uint32_t colour);
  uint8_t GetAlpha() const { return alpha_; }
  uint8_t GetEffectiveAlpha() const;
  void SetAlpha(uint8_t alpha);
  // What a widget draws of its box.
  bool IsBorderEnabled() const { return border_; }
  bool IsFillEnabled() const { return fill_; }
  bool IsShadowEnabled() const { return shadow_; }
  void SetBorderEnabled(bool on);
  void SetFillEnabled(bool on);
  void SetShadowEnabled(bool on);
  // Own drawing: without it neither background, image nor the controller's Draw is shown.
  bool HasContent() const { return hasContent_; }
  void SetHasContent(bool on);
  int32_t GetRotation() const { return rotation_; }  // degrees, clockwise about the pivot
  int32_t GetPivotX() const { return horizontal_.pivot; }
  int32_t GetPivotY() const { return vertical_.pivot; }
  void SetRotation(int32_t degrees);
  void SetPivotX(int32_t x);
  void SetPivotY(int32_t y);
  // Scales what the view draws, not the view.
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  // Pixels added on every side of the view's dirty rectangle.
  void SetOutset(int32_t outset);
  // The style of a text label's glow.
  BlurStyle GetBlurStyle() const { return blurStyle_; }
  void SetBlurStyle(BlurStyle style) { blurStyle_ = style; }
  // Everything painted before the view is blurred, across the whole screen.
  void SetBlurBehind(bool on);
  // Composites the layer through the matrix; null turns that off.
  void SetShaderBlock(const SkColorMatrix* matrix);
  // Keeps one snapshot of the view with its children and paints that until something in it changes.
  void SetLayerCaching(bool on);
  // Promises that the view covers every pixel of its bounds.
  void SetOpaqueLayer(bool on);
  // The view draws over its previous pixels instead of a cleared layer.
  void SetKeepLayerContents(bool on) { keepLayerContents_ = on; }

  // Image, stretched over the view while it is shown. A failed load gives the placeholder, if any.
  const SkBitmap* GetImage() const { return image_; }
  bool IsImageShown() const { return imageShown_; }
  void SetImageShown(bool shown);
  void SetImage(const SkBitmap* image);  // one from the image cache, or null
  void SetImageName(std::string_view name);
  void SetImageFromFirmwareFile(const EFI_GUID& file, uint32_t number);
  // Takes width x height Blt pixels, at the view's size, as an opaque image.
  void SetImageFromMemory(ByteView pixels, const EFI_GUID& key);

  // Repainting.
  void Redraw();      // the content changed
  void Invalidate();  // composite the view's area again
  bool NeedsRender() const { return needsRender_; }
  // Null until the view is first seen on screen.
  const CLayer* GetLayer() const { return layer_.get(); }
  // The layer's width x height premultiplied pixels for direct writing, or null without memory.
  // They are good until the view next redraws; Invalidate shows what was written.
  uint32_t* GetLayerPixels();
  void DropLayers();
  bool DropLayersIfOffscreen();

  // Focus and selection.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsFocusable() const { return focusable_; }
  void SetFocusable(bool on) { focusable_ = on; }
  bool AcceptsInput() const { return acceptsInput_; }
  void SetAcceptsInput(bool on) { acceptsInput_ = on; }
  // The focus list gives this view's keys to the next focus item.
  bool PassesKeysToNextItem() const { return keysToNextItem_; }
  void SetKeysToNextItem(bool on) { keysToNextItem_ = on; }
  CView* GetRememberedFocus() const { return rememberedFocus_; }
  void SetRememberedFocus(CView* view) { rememberedFocus_ = view; }
  // The first view that can take the focus, among start, its siblings and their subtrees.
  static CView* FindFocusableForward(CView* start);
  static CView* FindFocusableBackward(CView* start);
  bool IsSelected() const { return selected_; }
  void SetSelected(bool on) { selected_ = on; }
  CView* GetSelectedChild() const { return selectedChild_; }
  void SetSelectedChild(CView* view) { selectedChild_ = view; }
  bool TracksSelection() const { return tracksSelection_; }
  void SetSelectionTracking(bool on) { tracksSelection_ = on; }
  // Marks the deepest remembered descendant as the selected child.
  void UpdateSelection();

  // Listeners; the view holds a reference to each.
  void AddListener(CViewListener* listener, uint32_t mask);
  // Registers a delegate that runs the action later in the pass, as long as the owner lives.
  CViewListener* AddListener(CElement* owner, uint32_t mask, std::function<void()> action);
  void RemoveListener(CViewListener* listener);
  void NotifyListeners(uint32_t code);

  // Events. Each goes to the controller and keeps the view alive meanwhile.
  void PostEvent(Notification code);
  void BubbleEvent(Notification code);     // to the nearest controlled ancestor
  void BroadcastEvent(Notification code);  // to the view and its whole subtree
  void NotifyFocus();
  void NotifyBlur();
  bool OnKey(CONTROL_ACTION action);
  void OnTimer(int32_t timerId);
  void OnClick(const POINTER_INPUT& input);
  void OnCode4(const POINTER_INPUT& input);
  void OnDrag(const POINTER_INPUT& input);
  // Without a controller these go to the nearest controlled ancestor.
  void OnLeftDown(const POINTER_INPUT& input);
  void OnLeftUp(const POINTER_INPUT& input);
  void OnPressedElsewhere(const POINTER_INPUT& input);
  void OnMouseEnter(const POINTER_INPUT& input);
  void OnMouseLeave(const POINTER_INPUT& input);
  // The frontmost view at a screen point; with inputOnly, one that accepts input or this view.
  CView* HitTest(int32_t x, int32_t y, bool inputOnly);

 private:
  friend class CCompositor;
  friend class CDirtyRegionManager;

  struct AXIS {
    int32_t position = 0;
    int32_t absolute = 0;
    int32_t size = 0;
    int32_t margin = 0;
    int32_t pivot = 0;
    Alignment alignment = Alignment::None;
  };
  struct LISTENER {
    Ref<CViewListener> listener;
    uint32_t mask;
  };
  using Axis = AXIS CView::*;
  using PointerHandler = void (CElement::*)(const POINTER_INPUT&);

  ~CView() override;

  void Link(CView* child, CView* before);
  void Unlink(CView* child);
  template <typename Visit>
  void ForEachChild(Visit visit) {
    // A visit may run handlers that remove any child, the visited one included.
    for (Ref<CView> child = firstChild_; child && child->parent_ == this;) {
      const Ref<CView> next = child->nextSibling_;
      visit(child.Get());
      child = child->parent_ == this ? child->nextSibling_ : next.Get();
    }
  }

  void Move(Axis axis, int32_t position);
  void Resize(Axis axis, int32_t size);
  void UpdateAbsolutePositions();
  void Align();
  void AlignAxis(Axis axis);
  void Arrange();
  void TellGeometryChanged(uint32_t code, void (CElement::*handler)(), bool changed);

  template <typename T>
  void SetComposited(T& property, T value);
  void SetDrawnPart(bool& part, bool on);
  void Deliver(PointerHandler handler, const POINTER_INPUT& input);
  void DeliverOrBubble(PointerHandler handler, const POINTER_INPUT& input);

  void MarkChanged();
  void RenderToLayer();
  void RefreshLayer();
  const CLayer* EnsureLayer();
  bool DrawsAnything() const;
  SkIRect UpdateLayer();
  void DrawContent(SkCanvas& canvas);
  void DropOwnLayer();
  bool IsOffscreen() const;
  SkIRect GetExtent() const;
  SkIRect ToParentSpace(SkIRect area) const;
  void InvalidateArea(SkIRect area);

  CView* parent_ = nullptr;
  CView* firstChild_ = nullptr;
  CView* lastChild_ = nullptr;
  CView* nextSibling_ = nullptr;
  CView* prevSibling_ = nullptr;
  Ref<CElement> controller_;
  Ref<CLayoutManager> layoutManager_;
  std::vector<LISTENER> listeners_;
  WeakRef<CView> anchor_;
  WeakRef<CView> childAnchor_;
  WeakRef<CView> rememberedFocus_;
  WeakRef<CView> selectedChild_;

  std::unique_ptr<CLayer> layer_;
  std::unique_ptr<CLayer> snapshot_;
  std::unique_ptr<SkColorMatrix> colourMatrix_;
  const SkBitmap* image_ = nullptr;

  uint64_t id_ = 0;
  AXIS horizontal_;
  AXIS vertical_;
  int32_t extraWidth_ = 0;
  int32_t rotation_ = 0;
  int32_t outset_ = 0;
  float scale_ = 1.0f;
  uint32_t colour_ = 0;
  uint32_t backgroundColour_ = 0;
  uint8_t alpha_ = 255;
  BlurStyle blurStyle_ = BlurStyle::Normal;

  bool visible_ = true;
  bool border_ = true;
  bool fill_ = true;
  bool shadow_ = false;
  bool hasContent_ = false;
  bool imageShown_ = false;
  bool clipChildren_ = false;
  bool blurBehind_ = false;
  bool layerCaching_ = false;
  bool opaqueLayer_ = false;
  bool keepLayerContents_ = false;
  bool needsRender_ = false;
  bool branchNeedsRender_ = false;  // this view or one below it
  bool layerLost_ = false;          // dropped, though the screen may still show its pixels
  bool arranging_ = false;
  bool arrangeAgain_ = false;
  bool autoSizeAfterArrange_ = false;
  bool anchorToParent_ = false;
  bool autoSize_ = false;
  bool autoWidth_ = false;
  bool autoHeight_ = false;
  bool placedByHand_ = false;
  bool keepVisible_ = false;
  bool enabled_ = false;
  bool focusable_ = false;
  bool acceptsInput_ = false;
  bool keysToNextItem_ = false;
  bool tracksSelection_ = false;
  bool selected_ = false;
};
