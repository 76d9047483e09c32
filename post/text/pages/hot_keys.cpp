#include "post/text/pages/hot_keys.h"

#include "engine/commit/commit_actions.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_run.h"
#include "engine/values/defaults.h"
#include "platform/protocols/pointer.h"
#include "post/text/pages/application.h"
#include "post/text/popups/msg_box.h"

namespace {

// The lines of the key help that can be clicked.
enum KeyHelpLine : uint32_t { kGeneralHelp = 4, kPreviousValues, kDefaults, kSaveAndExit, kExit };

void GoToParentPage(Application& application) {
  Page& page = *application.CurrentPage();
  const PAGE_INFO* info = GetPageRecord(page.Id());
  if (info == nullptr || info->parentPageId == kRootPageId) {
    application.exitResult = ExitWithoutSaving();
  } else if (info->parentPageId != page.Id()) {
    page.Leave();
    application.RecordPageNavigation(page.Id());
  }
}

void OnQuestionAreaClick(Application& application, const ACTION_DATA& event, uint32_t) {
  if (event.Pointer()->eventCode == static_cast<uint32_t>(PointerEvent::RightButton)) {
    application.exitResult = ExitWithoutSaving();
  }
}

void OnKeyHelpClick(Application& application, const ACTION_DATA& event, uint32_t line) {
  if (event.Meaning() != ACTION_CLICK && event.Meaning() != ACTION_SELECT) return;
  if (line < kSaveAndExit && application.CurrentPage()->Id() == kRootPageId) return;
  switch (line) {
    case kGeneralHelp:
      ShowMsgBox(kGeneralHelpBox, MessageBoxType::kOk | MessageBoxType::kLeft);
      break;
    case kPreviousValues: LoadPreviousValues(true); break;
    case kDefaults:
      RunHookWithArgs(HookLoadDefaults, RunLoadDefaults, gStdDefaultsCache,
                      &kLoadOptimizedDefaultsBox);
      break;
    case kSaveAndExit:
      application.exitResult = SaveChanges(&kSaveAndExitBox);
      if (application.exitResult) gChangesSaved = true;
      break;
    case kExit: GoToParentPage(application); break;
    default: break;
  }
}

constexpr SETUP_HOT_CLICK kWideHotClicks[] = {{1, 3, 65, 29, OnQuestionAreaClick},
                                              {67, 3, 99, 14, nullptr},
                                              {67, 16, 99, 29, OnKeyHelpClick}};
constexpr SETUP_HOT_CLICK kNarrowHotClicks[] = {{1, 3, 52, 21, OnQuestionAreaClick},
                                                {54, 3, 78, 11, nullptr},
                                                {54, 13, 78, 21, OnKeyHelpClick}};

}  // namespace

EFI_STATUS HotKey::OnAction(ACTION_DATA& event) {
  if (!event.Key() || !MatchesHotKey(*event.Key(), row_.key)) return EFI_UNSUPPORTED;
  row_.handler();
  event.Clear();
  return EFI_SUCCESS;
}

std::span<const SETUP_HOT_CLICK> GetSetupHotClicks() {
  return gScreenColumns == kMaxScreenColumns ? kWideHotClicks : kNarrowHotClicks;
}

EFI_STATUS HotClick::OnAction(ACTION_DATA& event) {
  const MOUSE_EVENT_RECORD* pointer = event.Pointer();
  const Page* page = GetCurrentTextPage();
  if (pointer == nullptr || page == nullptr || IsModalPage(page->Id()) ||
      pointer->column < row_.left || pointer->column > row_.right || pointer->row < row_.top ||
      pointer->row > row_.bottom) {
    return EFI_UNSUPPORTED;
  }
  if (row_.handler != nullptr) row_.handler(*gApplication, event, pointer->row - row_.top);
  event.Clear();
  return EFI_SUCCESS;
}
