#include "pages/internet_update/download_progress.h"

#include "platform/uefi/events.h"

namespace {

constexpr uint64_t kUpdatePeriod = 100 * kTimerMillisecond;

}  // namespace

CDownloadProgress::CDownloadProgress(const CUpdateConnection& connection, std::u16string title,
                                     std::u16string text)
    : connection_(connection),
      post_(LocateProtocol<PostServicesProtocol>()),
      title_(std::move(title)),
      text_(std::move(text)) {
  Show(ProgressBoxAction::Open);
  CreateTimer(timer_, OnDownloadProgressTimer, this, TimerPeriodic, kUpdatePeriod);
}

CDownloadProgress::~CDownloadProgress() {
  // First, or a late tick could bring the closed popup back.
  CloseTimer(timer_);
  Show(ProgressBoxAction::Close);
}

void CDownloadProgress::OnDownloadProgressTimer(EFI_EVENT, void* context) {
  auto& self = *static_cast<CDownloadProgress*>(context);
  self.percent_ = self.connection_.GetDownloadPercent().value_or(self.percent_);
  self.Show(ProgressBoxAction::Update);
}

void CDownloadProgress::Show(ProgressBoxAction action) {
  if (!post_) return;
  KEY_HOT key{};
  post_->ShowProgressBox(action, title_.c_str(), text_.c_str(), nullptr, percent_, &box_, &key);
}
