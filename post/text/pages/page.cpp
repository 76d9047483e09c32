#include "post/text/pages/page.h"

#include <algorithm>

#include "engine/base/hii_strings.h"
#include "engine/callbacks/callback_context.h"
#include "engine/commit/message_boxes.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/package_changes.h"
#include "engine/model/setup_data.h"
#include "engine/model/setup_section.h"
#include "platform/uefi/console.h"
#include "post/text/pages/application.h"
#include "post/text/popups/memo.h"

namespace {

// The default colours with which the controls of this frame are to be made.
COLOR_SCHEME AdaptColors(COLOR_SCHEME colors, const FRAME_LAYOUT& frame) {
  colors.textBackground = colors.menuBackground = colors.selectedBackground = frame.background;
  colors.normalBackground = colors.spareBackground = frame.background;
  if (frame.kind == FrameKind::Menu) {
    colors.menuForeground = EFI_BLUE;
    colors.menuBackground = EFI_BACKGROUND_LIGHTGRAY;
    colors.popupForeground = EFI_LIGHTGRAY;
    colors.popupBackground = EFI_BACKGROUND_BLUE;
  }
  return colors;
}

void AddFrameMemo(Frame& frame) {
  const FRAME_LAYOUT& layout = frame.Layout();
  const bool isPanel = layout.kind == FrameKind::Help || layout.kind == FrameKind::KeyHelp;
  Owned<Memo> memo(new Memo);
  memo->SetJustify(isPanel ? Justify::Left : Justify::Centre);
  memo->SetPosition(layout.left, layout.top);
  memo->SetDimensions(layout.width - (isPanel ? 1 : 0), layout.height);
  memo->SetAttributes(layout.foreground, layout.background);
  frame.Adopt(std::move(memo));
}

CONTROL_INFO MakeOwnControl(ControlType type, size_t pageId) {
  CONTROL_INFO info;
  info.hiiHandle = kOwnStrings;
  info.type = type;
  info.pageId = pageId;
  info.usable = true;
  return info;
}

void AddRootLabels(Frame& frame) {
  constexpr std::pair<const MESSAGE_BOX_RECORD*, StringId> kLabels[] = {
      {&kLoadFailSafeDefaultsBox, StringId::LoadFailSafeDefaultsHelp},
      {&kLoadOptimizedDefaultsBox, StringId::LoadOptimizedDefaultsHelp},
      {&kSaveAndExitBox, StringId::SaveAndExitHelp},
      {&kExitWithoutSavingBox, StringId::ExitWithoutSavingHelp},
      {&kSaveAndResetBox, StringId::SaveAndResetHelp},
      {&kResetWithoutSavingBox, StringId::ResetWithoutSavingHelp},
  };
  for (const auto& [box, help] : kLabels) {
    CONTROL_INFO label = MakeOwnControl(ControlType::Label, kRootPageId);
    label.promptId = box->titleId;
    label.helpId = static_cast<EFI_STRING_ID>(help);
    frame.AddControl(label);
  }
}

void FillQuestionFrame(Frame& frame, const PAGE_INFO& page) {
  if (page.pageId == kRootPageId) {
    AddRootLabels(frame);
  } else {
    for (const CONTROL_INFO& control : page.controls) frame.AddControl(control);
  }
  frame.FocusFirst();
}

void ApplyFormChanges() {
  const ScopedValue draining(gTextPageDraining, true);
  if (gConfigAccessActive) return;
  DrainPackageNotifyQueue();
  gPackageChangeQueued = false;
}

}  // namespace

Page::Page(const PAGE_INFO& info) : Object(gObjectMethods<Page>), id_(info.pageId) {
  for (const FRAME_LAYOUT& layout : *gFrameLayout) {
    auto& frame = frames_[static_cast<size_t>(layout.kind)];
    frame.reset(new Frame(layout, id_));
    FillFrame(*frame, info);
  }
}

void Page::FillFrame(Frame& frame, const PAGE_INFO& info) {
  const ScopedValue colors(gColorScheme, AdaptColors(gColorScheme, frame.Layout()));
  if (frame.Kind() == FrameKind::Questions) {
    FillQuestionFrame(frame, info);
  } else if (frame.Kind() == FrameKind::Menu) {
    frame.AddControl(MakeOwnControl(ControlType::Menu, id_));
  } else {
    AddFrameMemo(frame);
  }
}

bool Page::IsFrameEditing() const {
  return std::ranges::any_of(frames_, [](const Owned<Frame>& frame) {
    return frame->FocusedControl() != nullptr && frame->FocusedControl()->IsEditing();
  });
}

void Page::FocusQuestion(EFI_QUESTION_ID questionId) {
  Frame& frame = GetFrame(FrameKind::Questions);
  const auto& controls = frame.Controls();
  const auto found = std::ranges::find(
      controls, questionId, [](const auto& control) { return control->Info().questionId; });
  frame.SetFrameFocus(found - controls.begin());
}

void Page::Leave() {
  const PAGE_INFO* info = GetPageRecord(id_);
  if (info == nullptr || gApplication == nullptr || CheckInconsistentIf(id_)) return;
  GetFrame(FrameKind::Questions).FocusFirst();
  gApplication->ShowPage(gApplication->GetParentPage(id_).value_or(info->parentPageId),
                         PageChange::Page);
}

EFI_STATUS Page::OnDraw() {
  if (gApplication != nullptr && gApplication->refresh) gApplication->change = PageChange::None;
  // First, as drawing it may move the focus that the help text is about.
  GetFrame(FrameKind::Questions).Draw();
  if (IsFrameEditing()) return EFI_SUCCESS;

  UpdateHelpFrame();
  MemoOf(FrameKind::Title).SetText(GetHiiStringById(kOwnStrings, gScreenTitleIds.title));
  MemoOf(FrameKind::KeyHelp).SetText(GetString(StringId::TextKeyHelp));
  MemoOf(FrameKind::Version).SetText(GetString(StringId::SetupVersion));
  for (const auto& frame : frames_) {
    if (frame->Kind() != FrameKind::Questions) frame->Draw();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Page::OnAction(ACTION_DATA& event) {
  const bool taken = std::ranges::any_of(frames_, [&](const Owned<Frame>& frame) {
    return frame->HandleAction(event) == EFI_SUCCESS;
  });
  EFI_STATUS status = taken ? EFI_SUCCESS : HandleEscape(event);
  if (gPackageChangeQueued && !IsFrameEditing()) {
    ApplyFormChanges();
    status = EFI_SUCCESS;
  }
  if (status == EFI_SUCCESS && gApplication != nullptr) gApplication->RecordPageNavigation(id_);
  return status;
}

Memo& Page::MemoOf(FrameKind kind) const {
  return static_cast<Memo&>(*GetFrame(kind).Controls().front());
}

void Page::UpdateHelpFrame() {
  const Control* focused = GetFrame(FrameKind::Questions).FocusedControl();
  const bool hasHelp = focused != nullptr && focused->HasFocus() && focused->Info().helpId != 0;
  MemoOf(FrameKind::Help)
      .SetText(hasHelp ? GetHiiStringById(focused->Info().hiiHandle, focused->Info().helpId) : u"");
}

// EFI_ABORTED on a page with nowhere to go back to: the application may take that as "exit".
EFI_STATUS Page::HandleEscape(ACTION_DATA& event) {
  if (IsModalPage(id_)) {
    if (event.Key()) event.Clear();
    return EFI_UNSUPPORTED;
  }
  const PAGE_INFO* info = GetPageRecord(id_);
  if (event.Meaning() != ACTION_ABORT || info == nullptr || gApplication == nullptr) {
    return EFI_UNSUPPORTED;
  }
  if (info->parentPageId == kRootPageId) {
    const auto previous = gApplication->GetParentPage(id_);
    if (!previous) return EFI_ABORTED;
    gApplication->ShowPage(*previous, PageChange::Page);
    return EFI_SUCCESS;
  }
  if (info->parentPageId == id_) return EFI_UNSUPPORTED;
  Leave();
  return EFI_SUCCESS;
}

bool IsModalPage(size_t pageId) {
  const PAGE_INFO* page = GetPageRecord(pageId);
  return page != nullptr && page->modal;
}
