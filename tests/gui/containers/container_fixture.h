// Plain items to fill containers with.
#pragma once

#include <string>
#include <vector>

#include "gui/containers/page_container.h"
#include "gui/text/text_label.h"
#include "tests/gui/gui_test.h"

// A numbered box that shows its look and counts its selections.
class CTile final : public CContainer {
 public:
  CTile(CView* parent, size_t number) : CContainer(parent), label_(Create<CTextLabel>(GetView())) {
    const std::string digits = std::to_string(number);
    label_->SetTextSize(12);
    label_->SetHorizontalAlignment(Alignment::Centre);
    label_->GetView()->SetColour(kColorWhite);
    label_->SetText(std::u16string(digits.begin(), digits.end()));
    Style().border.normal = 0xFF606060;
    GetView()->SetBorderEnabled(true);
    GetView()->SetFillEnabled(true);
  }

  void SetState(WidgetState state) override { SetStateAndColours(state); }
  void OnWidthChanged() override { label_->GetView()->SetWidth(GetView()->GetWidth()); }
  void OnHeightChanged() override { label_->GetView()->SetHeight(GetView()->GetHeight()); }
  void OnFocus() override {
    CContainer::OnFocus();
    UpdateStateColours();
  }
  void OnBlur() override {
    CContainer::OnBlur();
    UpdateStateColours();
  }
  bool OnKey(CONTROL_ACTION action) override {
    if (action == ACTION_SELECT) ++selections;
    return action == ACTION_SELECT || CContainer::OnKey(action);
  }

  int selections = 0;

 private:
  CTextLabel* label_;
};

class ContainerTest : public GuiTest {
 protected:
  using Attributes = std::vector<GUI_ATTRIBUTE>;

  void SetUp() override {
    page = Create<CPageContainer>(Root());
    Configure(page, {0, 0, 1024, 768}, {});
  }

  // The frame is x, y, width and height.
  static void Configure(CContainer* widget, std::array<int32_t, 4> frame, Attributes attributes) {
    attributes.insert(attributes.begin(), {{Attribute::X, frame[0]},
                                           {Attribute::Y, frame[1]},
                                           {Attribute::Width, frame[2]},
                                           {Attribute::Height, frame[3]}});
    widget->SetAttributes(attributes);
    widget->SetState(WidgetState::Normal);
    widget->RegisterFocus();
  }

  template <typename T>
  static T* Add(CContainer* parent, std::array<int32_t, 4> frame, Attributes attributes = {}) {
    T* widget = Create<T>(parent->GetContent());
    Configure(widget, frame, std::move(attributes));
    return widget;
  }

  // Focusable, and numbered on from the test's earlier tiles.
  void AddTiles(CContainer* parent, size_t count, int32_t width, int32_t height) {
    while (count-- > 0) {
      tiles.push_back(Create<CTile>(parent->GetContent(), tiles.size()));
      Configure(tiles.back(), {0, 0, width, height}, {{Attribute::Focusable, true}});
    }
  }

  // Gives the widget an id and keeps what it reports in `events`.
  void Listen(CContainer* widget) {
    widget->SetOwner([this](WIDGET_EVENT& event) { events.push_back(event); });
  }

  size_t CountEvents(EventCode code) const {
    return std::ranges::count(events, code, &WIDGET_EVENT::code);
  }

  void Focus(const CContainer* widget) {
    GetUiSystem().SetFocus(widget->GetView());
    Settle();
  }

  // The number of the tile that has the focus, or -1.
  int FocusedTile() const {
    for (size_t i = 0; i < tiles.size(); ++i) {
      if (tiles[i] && tiles[i]->GetView() == Focused()) return static_cast<int>(i);
    }
    return -1;
  }

  // Presses each key, lets any scrolling end, and lists where the focus went.
  std::vector<int> Walk(std::initializer_list<sim::Key> keys) {
    std::vector<int> visited;
    for (const sim::Key key : keys) {
      Press(key);
      RunFor(std::chrono::milliseconds(150));
      visited.push_back(FocusedTile());
    }
    return visited;
  }

  // Presses at the first point and moves to the second, without releasing.
  void Grab(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    MovePointer(fromX, fromY);
    SetButton(true);
    MovePointer(toX, toY);
  }
  void Release() { SetButton(false); }

  VIEW_POINT PositionOf(size_t tile) const {
    return {tiles[tile]->GetView()->GetX(), tiles[tile]->GetView()->GetY()};
  }

  CPageContainer* page = nullptr;
  std::vector<WeakRef<CTile>> tiles;
  std::vector<WIDGET_EVENT> events;
};

inline void PrintTo(const VIEW_POINT& point, std::ostream* out) {
  *out << '(' << point.x << ", " << point.y << ')';
}
