#pragma once

#include <optional>

#include "gui/animation/timer_manager.h"
#include "gui/widgets/container.h"
#include "gui/widgets/navigation.h"

// False while a page slides or fades, and while a combo box is open.
extern bool gPageTransitionIdle;

// A page, or one area of a page: it moves the focus among its children, reports ticks and the keys
// that nobody used, and can slide in or fade out.
class CPageContainer : public CContainer, private CTickListener, private CAnimationListener {
 public:
  static constexpr char16_t kKind[] = u"CPageContainer";

  explicit CPageContainer(CView* parent);

  // Makes the next StartSlide fade the page out and hide it.
  void SetFadeOut(bool on) { fadeOut_ = on; }
  // Slides the page in from one width to the right of where it first stood.
  void StartSlide();
  // Ends a running slide or fade at once.
  void SlideEnd();

  void SetAttributes(AttributeList list) override;
  CView* GetContent() override { return GetView(); }
  bool OnKey(CONTROL_ACTION action) override;
  void OnEvent(Notification code) override;
  void OnTimer(int32_t /*timerId*/) override { OnTick(); }

 protected:
  ~CPageContainer() override;

 private:
  static constexpr uint32_t kSlideMs = 400;

  void OnTick() override { Notify(EventCode::Tick); }
  void OnProgress(int32_t id, double t) override;
  void OnEnd(int32_t id) override;
  void SetTimerPeriod(int32_t ticks);
  void FocusLastItem();
  void OnVerticalArrow(Notification code, Direction direction);
  void OnArrow(Notification code, Direction direction);

  PageNavigation navigation_ = PageNavigation::PassAtEnds;
  TimerHandle timer_ = kNoTimer;
  CAnimation slide_{this, kSlideMs, EaseInCubic};
  std::optional<VIEW_POINT> home_;
  bool fadeOut_ = false;
};
