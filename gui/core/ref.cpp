#include "gui/core/ref.h"

namespace {

// Far from zero, so that a Ref taken and dropped by a destructor cannot destroy the object again.
constexpr int32_t kDyingReferences = 1 << 30;

}  // namespace

CRefCounted::~CRefCounted() { ClearWeakLinks(); }

void CRefCounted::Release() {
  if (--references_ != 0) return;
  references_ = kDyingReferences;
  ClearWeakLinks();
  delete this;
}

void CRefCounted::ClearWeakLinks() {
  while (CWeakLink* link = weakLinks_) {
    link->Point(nullptr);
    if (link->onGone_) link->onGone_();
  }
}

void CWeakLink::Point(CRefCounted* target) {
  if (target == target_) return;
  if (target_) {
    (previous_ ? previous_->next_ : target_->weakLinks_) = next_;
    if (next_) next_->previous_ = previous_;
  }
  target_ = target;
  previous_ = nullptr;
  next_ = target ? std::exchange(target->weakLinks_, this) : nullptr;
  if (next_) next_->previous_ = this;
}
