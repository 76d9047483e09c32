// Controls set up as a page does it, and a record of what they report.
#pragma once

#include "gui/controls/combo_box.h"
#include "gui/controls/edit_box.h"
#include "gui/images/image_cache.h"
#include "tests/gui/containers/container_fixture.h"

class ControlTest : public ContainerTest {
 protected:
  using Frame = std::array<int32_t, 4>;
  using Numbers = std::vector<uint64_t>;

  struct CONTENT {
    TextStyle style = TextStyle::None;
    WidgetValue value = {};
    ValueData data = {};
  };

  // As on any page, something has the focus from the start; a click only moves it.
  void SetUp() override {
    ContainerTest::SetUp();
    Focus(Add<CLabel>(page, {0, 0, 0, 0}, {{Attribute::Focusable, true}}));
  }

  static CONTENT Text(std::u16string_view text) { return {TextStyle::Plain, text}; }
  static CONTENT Options(std::vector<std::u16string> entries, size_t chosen = 0) {
    return {TextStyle::Option, chosen, OPTION_LIST{std::move(entries)}};
  }
  // "Option A", "Option B" and so on.
  static CONTENT Options(size_t count, size_t chosen = 0) {
    std::vector<std::u16string> entries;
    for (char16_t letter = u'A'; entries.size() < count; ++letter) {
      entries.push_back(std::u16string(u"Option ") + letter);
    }
    return Options(std::move(entries), chosen);
  }

  static void Fill(CContainer* widget, const CONTENT& content) {
    if (std::holds_alternative<OPTION_LIST>(content.data)) widget->SetValueStyle(ValueStyle::List);
    widget->SetData(content.data);
    widget->SetTextStyle(content.style);
    widget->SetText(content.value);
  }

  // Focusable, with light text unless the attributes say otherwise, and listened to.
  template <typename T>
  T* AddControl(Frame frame, const CONTENT& content = {}, Attributes attributes = {},
                CContainer* parent = nullptr) {
    attributes.insert(attributes.begin(), {{Attribute::Focusable, true},
                                           {Attribute::TextSize, 16},
                                           {Attribute::TextColour, kColorWhite},
                                           {Attribute::FocusTextColour, kAccentColour}});
    T* control = Add<T>(parent ? parent : page, frame, std::move(attributes));
    Listen(control);
    Fill(control, content);
    control->SetState(WidgetState::Normal);
    return control;
  }

  // The numbers of the Activate events since the last call.
  Numbers TakeActivations() {
    Numbers numbers;
    for (const WIDGET_EVENT& event : std::exchange(events, {})) {
      if (event.code == EventCode::Activate) numbers.push_back(event.value.Number());
    }
    return numbers;
  }

  std::vector<EventCode> TakeCodes() {
    std::vector<EventCode> codes;
    for (const WIDGET_EVENT& event : std::exchange(events, {})) codes.push_back(event.code);
    return codes;
  }

  void Hover(const CView* view) {
    MovePointer(view->GetAbsoluteX() + view->GetWidth() / 2,
                view->GetAbsoluteY() + view->GetHeight() / 2);
  }

  static bool Shows(const CView* view, SkinImage image) {
    return view->IsImageShown() && view->GetImage() == GetSkinImage(image).Load();
  }
};
