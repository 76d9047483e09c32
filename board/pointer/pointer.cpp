#include "board/pointer/pointer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/protocols/pointer.h"
#include "platform/uefi/events.h"

namespace board {
namespace {

constexpr uint64_t kDoubleClickTime = 400 * kTimerMillisecond;
constexpr int32_t kDoubleClickDistance = POINTER_REPORT::kRange / 200;
constexpr size_t kMaxQueuedSamples = 64;

struct SAMPLE {
  uint32_t x = POINTER_REPORT::kRange / 2;
  uint32_t y = POINTER_REPORT::kRange / 2;
  PointerEvent event = PointerEvent::None;
};

struct AREA {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 1024;
  uint32_t height = 768;
};

// The device's side
POINTER_REPORT gLastReport;
const void* gLastDevice;  // the device of gLastReport
SAMPLE gFirstClick;
EFI_EVENT gDoubleClickTimer;  // set while a second press would be a double click
bool gInDoubleClick;
void (*gCheckDevices)();

// The reader's side
std::vector<SAMPLE> gQueue;
SAMPLE gCurrent;
AREA gArea;
bool gRunning;

// Mere movement overwrites the last sample, unless that is where a button went down or up.
void Enqueue(const SAMPLE& sample) {
  const size_t count = gQueue.size();
  const bool onlyMoves = count > 0 && gQueue.back().event == sample.event &&
                         (count > 1 ? gQueue[count - 2] : gCurrent).event == sample.event;
  if (onlyMoves || count == kMaxQueuedSamples) gQueue.pop_back();
  gQueue.push_back(sample);
}

bool IsNear(uint32_t a, uint32_t b) {
  return std::abs(static_cast<int32_t>(a - b)) <= kDoubleClickDistance;
}

// Takes note of a left press, and tells whether it is the second of a double click.
bool CompletesDoubleClick(const POINTER_REPORT& press) {
  const bool second = gDoubleClickTimer && gBS->CheckEvent(gDoubleClickTimer) == EFI_NOT_READY &&
                      IsNear(press.x, gFirstClick.x) && IsNear(press.y, gFirstClick.y);
  CloseTimer(gDoubleClickTimer);
  gFirstClick = {press.x, press.y};
  if (!second) CreateTimer(gDoubleClickTimer, nullptr, nullptr, TimerRelative, kDoubleClickTime);
  return second;
}

PointerEvent HeldButton(const POINTER_REPORT& report) {
  if (report.left) return gInDoubleClick ? PointerEvent::None : PointerEvent::LeftButton;
  return report.right ? PointerEvent::RightButton : PointerEvent::None;
}

EFI_STATUS Refresh(PointerProtocol*) {
  if (gCheckDevices) gCheckDevices();
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  if (gQueue.empty()) return EFI_SUCCESS;
  gCurrent = gQueue.front();
  gQueue.erase(gQueue.begin());
  return EFI_SUCCESS;
}

EFI_STATUS SetRunning(bool running) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  gRunning = running;
  gQueue.clear();
  gCurrent = {gLastReport.x, gLastReport.y};
  return EFI_SUCCESS;
}

EFI_STATUS SetArea(PointerProtocol*, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
  gArea = {left, top, width, height};
  return SetRunning(true);
}

uint32_t Scale(uint32_t position, uint32_t size) {
  return uint64_t{std::min(position, POINTER_REPORT::kRange - 1)} * size / POINTER_REPORT::kRange;
}

EFI_STATUS GetPosition(PointerProtocol*, uint32_t* x, uint32_t* y, uint32_t* z) {
  if (!x || !y) return EFI_INVALID_PARAMETER;
  *x = gArea.left + Scale(gCurrent.x, gArea.width);
  *y = gArea.top + Scale(gCurrent.y, gArea.height);
  if (z) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetEventCode(PointerProtocol*, PointerEvent* code) {
  if (!code) return EFI_INVALID_PARAMETER;
  *code = gCurrent.event;
  return EFI_SUCCESS;
}

// The board never draws a cursor and has one mode, so those two settings change nothing.
PointerProtocol gProtocol{
    .Refresh = Refresh,
    .SetArea = SetArea,
    .Restart = [](PointerProtocol*) { return SetRunning(true); },
    .Suspend = [](PointerProtocol*) { return SetRunning(false); },
    .GetPosition = GetPosition,
    .SetMode = [](PointerProtocol*, PointerMode) { return EFI_SUCCESS; },
    .GetEventCode = GetEventCode,
    .Stop = [](PointerProtocol*) { return SetRunning(false); },
    .SetCursorState = [](PointerProtocol*, PointerCursor) { return EFI_SUCCESS; },
    .IsBusy = [](PointerProtocol*) { return gCurrent.event != PointerEvent::None; },
    .EndPass = [](PointerProtocol*) { return EFI_SUCCESS; },
};

}  // namespace

EFI_STATUS StartPointer() { return InstallProtocol(&gProtocol); }

void SetPointerPresent(bool present) { gProtocol.Present = present; }

void ReleasePointerButtons(const void* device) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  if (device != gLastDevice || !(gLastReport.left || gLastReport.right)) return;
  ReportPointer({gLastReport.x, gLastReport.y}, device);
}

void WatchPointerDevices(void (*check)()) { gCheckDevices = check; }

void ReportPointer(const POINTER_REPORT& report, const void* device) {
  const ScopedRaisedTpl lock(TPL_NOTIFY);
  const bool pressed = report.left && !gLastReport.left;
  gLastReport = report;
  gLastDevice = device;
  if (!gRunning) return;

  // Readers notice only changes, so each momentary event is followed by the buttons' own state.
  if (pressed) gInDoubleClick = CompletesDoubleClick(report);
  if (pressed && gInDoubleClick) Enqueue({report.x, report.y, PointerEvent::DoubleClick});
  const SAMPLE steady{report.x, report.y, HeldButton(report)};
  for (int step = 0; step < std::abs(report.wheel); ++step) {
    Enqueue(
        {report.x, report.y, report.wheel > 0 ? PointerEvent::WheelUp : PointerEvent::WheelDown});
    Enqueue(steady);
  }
  if (report.wheel == 0) Enqueue(steady);
}

}  // namespace board
