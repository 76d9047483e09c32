#pragma once

#include <functional>
#include <vector>

#include "gui/core/ref.h"
#include "gui/view/view.h"

// Deferred work. However often it is posted, by hand or as a view's listener, it runs once when
// the queue is next drained.
class CDelegate final : public CViewListener {
 public:
  // The action is skipped once the owner or the owner's view is gone; both are held while it runs.
  CDelegate(CElement* owner, std::function<void()> action);

  void Post();
  void OnViewChanged() override { Post(); }

 private:
  friend class CDelegateQueue;
  void Invoke();

  WeakRef<CElement> owner_;
  std::function<void()> action_;
  uint64_t serial_;
  bool posted_ = false;
};

class CDelegateQueue {
 public:
  // Runs the posted delegates, the youngest first, until none posts any more.
  void RunPendingDelegates();

 private:
  friend class CDelegate;

  std::vector<WeakRef<CDelegate>> posted_;
  uint64_t nextSerial_ = 0;
};

CDelegateQueue& GetDelegateQueue();
