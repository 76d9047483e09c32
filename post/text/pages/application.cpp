#include "post/text/pages/application.h"

#include <algorithm>

#include "engine/model/setup_data.h"
#include "post/text/pages/hot_keys.h"

Application* gApplication = nullptr;

Application::~Application() {
  if (gApplication == this) gApplication = nullptr;
}

EFI_STATUS Application::Initialize() {
  if (gPageList.empty()) return EFI_OUT_OF_RESOURCES;
  for (size_t id = 0; id < gPageList.size(); ++id) AddPage(*gPageList[id]);
  for (const auto& row : gSetupHotKeys) hotKeysAndClicks_.emplace_back(new HotKey(row));
  for (const auto& row : GetSetupHotClicks()) hotKeysAndClicks_.emplace_back(new HotClick(row));
  return EFI_SUCCESS;
}

void Application::AddPage(const PAGE_INFO& info) {
  pages_.emplace_back(info.IsLive() ? new Page(info) : nullptr);
}

Page* Application::GetPage(size_t pageId) const {
  return pageId < pages_.size() ? pages_[pageId].get() : nullptr;
}

void Application::ShowPage(size_t pageId, PageChange kind) {
  currentPage_ = pageId;
  refresh = true;
  change = kind;
  if (kind == PageChange::RootPage) history_ = {pageId};
}

std::optional<size_t> Application::GetParentPage(size_t pageId) const {
  const auto entry = std::ranges::find(history_, pageId);
  if (entry == history_.end() || entry == history_.begin()) return std::nullopt;
  const PAGE_INFO* previous = GetPageRecord(entry[-1]);
  if (previous == nullptr || !previous->IsLive()) return std::nullopt;
  return previous->pageId;
}

void Application::RecordPageNavigation(size_t fromPageId) {
  if (fromPageId == currentPage_ || CurrentPage() == nullptr) return;
  if (history_.empty()) history_.push_back(fromPageId);
  history_.erase(std::ranges::find(history_, currentPage_), history_.end());
  history_.push_back(currentPage_);
}

EFI_STATUS Application::OnAction(ACTION_DATA& event) {
  const auto takes = [&](const auto& object) { return object->HandleAction(event) == EFI_SUCCESS; };
  return HandledIf(std::ranges::any_of(hotKeysAndClicks_, takes) || event.IsSilentKey());
}

Page* GetCurrentTextPage() {
  return gApplication != nullptr ? gApplication->CurrentPage() : nullptr;
}

Control* FindPageControl(const CONTROL_INFO& question) {
  const Page* page = GetCurrentTextPage();
  if (page == nullptr) return nullptr;
  for (const auto& control : page->GetFrame(FrameKind::Questions).Controls()) {
    const CONTROL_INFO& info = control->Info();
    if (info.type == question.type && info.hiiHandle == question.hiiHandle &&
        info.questionId == question.questionId) {
      return control.get();
    }
  }
  return nullptr;
}

void ReleaseTextApplication(bool nested) {
  if (gApplication == nullptr) return;
  if (nested) {
    gApplication->exitResult = false;
  } else {
    gApplication->Destroy();
  }
}
