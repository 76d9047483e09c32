/*
 * Records input events for tests. The constructor creates a view under the given parent that takes
 * input and focus, and the handlers turn events into strings that go through one private method
 * into a log owned by the caller. Probes that share a log show the order of events across
 * elements.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/view/view.h"

// An element that writes what happens to it into a shared log, as "<name> <event>".
class Probe : public CElement {
 public:
  struct Log : std::vector<std::string> {
    // Hands over the entries and leaves the log empty, so the next check sees only later events.
    std::vector<std::string> Take() { return std::exchange<vector>(*this, {}); }
  };

  // The log is kept by reference and must outlive the probe.
  Probe(CView* parent, std::string name, Log& log) : name_(std::move(name)), log_(log) {
    CView* view = CreateView(parent);
    view->SetAcceptsInput(true);
    view->SetFocusable(true);
    view->SetEnabled(true);
  }

  void OnLeftDown(const POINTER_INPUT&) override { Note("down"); }
  void OnLeftUp(const POINTER_INPUT&) override { Note("up"); }
  void OnPressedElsewhere(const POINTER_INPUT&) override { Note("elsewhere"); }
  void OnClick(const POINTER_INPUT& input) override {
    Note("click " + std::to_string(input.x) + "," + std::to_string(input.y));
  }
  void OnCode4(const POINTER_INPUT&) override { Note("double"); }
  void OnDrag(const POINTER_INPUT&) override { Note("drag"); }
  void OnMouseEnter(const POINTER_INPUT&) override {
    if (logHover) Note("enter");
  }
  void OnMouseLeave(const POINTER_INPUT&) override {
    if (logHover) Note("leave");
  }
  bool OnKey(CONTROL_ACTION action) override {
    Note("key " + std::to_string(action));
    return takesKeys;
  }
  void OnFocus() override { Note("focus"); }
  void OnBlur() override { Note("blur"); }
  void OnTimer(int32_t id) override { Note("timer " + std::to_string(id)); }

  bool takesKeys = false;
  bool logHover = false;
  // Runs inside each handler; the probe touches itself afterwards, as widgets do.
  std::function<void(const std::string& event)> during;

 private:
  void Note(const std::string& event) {
    // The callback runs before the entry is written, so events it triggers are logged ahead of
    // this one.
    if (during) during(event);
    log_.push_back(name_ + " " + event);
  }

  std::string name_;
  Log& log_;
};
