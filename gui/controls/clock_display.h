#pragma once

#include "gui/animation/timer_manager.h"
#include "gui/controls/push_button.h"

// The real-time clock's date, time and weekday, kept current. A click or Enter reports Activate.
class CClock final : public CControl, private CTickListener {
 public:
  explicit CClock(CView* parent);

  CTextLabel* GetDateLabel() const { return date_; }
  CTextLabel* GetTimeLabel() const { return time_; }
  CTextLabel* GetWeekdayLabel() const { return weekday_; }
  CPushButton* GetIcon() const { return icon_; }

  void SetAttributes(AttributeList list) override;
  void SetState(WidgetState state) override;
  void UpdateStateColours() override;
  void Activate() override;
  CView* GetContent() override { return date_->GetView(); }
  bool OnKey(CONTROL_ACTION action) override { return ActivateOnEnter(action); }
  void OnClick(const POINTER_INPUT& input) override;
  void OnMouseEnter(const POINTER_INPUT& input) override;
  void OnMouseLeave(const POINTER_INPUT& input) override;

 private:
  ~CClock() override;

  void OnTick() override;

  CPushButton* icon_;
  CTextLabel* date_;
  CTextLabel* time_;
  CTextLabel* weekday_;
  TimerHandle timer_;
};
