#include "gui/animation/delegate.h"

#include <algorithm>

#include "gui/core/singleton.h"

CDelegate::CDelegate(CElement* owner, std::function<void()> action)
    : owner_(owner), action_(std::move(action)), serial_(GetDelegateQueue().nextSerial_++) {}

void CDelegate::Post() {
  if (!std::exchange(posted_, true)) GetDelegateQueue().posted_.push_back(this);
}

void CDelegate::Invoke() {
  const Ref<CDelegate> self = this;
  posted_ = false;
  if (const Ref<CView> ownerView = owner_ ? owner_->GetView() : nullptr) action_();
}

CDelegateQueue& GetDelegateQueue() { return Singleton<CDelegateQueue>::Get(); }

void CDelegateQueue::RunPendingDelegates() {
  while (!posted_.empty()) {
    std::vector<WeakRef<CDelegate>> batch = std::exchange(posted_, {});
    std::erase(batch, nullptr);
    std::ranges::sort(batch, std::greater{}, [](const auto& entry) { return entry->serial_; });
    for (const WeakRef<CDelegate>& delegate : batch) {
      if (delegate) delegate->Invoke();
    }
  }
}
