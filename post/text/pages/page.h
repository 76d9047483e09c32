// One form as a text screen: the six frames of gFrameLayout.
#pragma once

#include <array>

#include "post/text/pages/frame.h"

class Memo;

class Page : public Object {
 public:
  explicit Page(const PAGE_INFO& info);

  size_t Id() const { return id_; }
  Frame& GetFrame(FrameKind kind) const { return *frames_[static_cast<size_t>(kind)]; }
  // Whether the user is in the middle of changing a value.
  bool IsFrameEditing() const;
  void FocusQuestion(EFI_QUESTION_ID questionId);
  // To the page that this one was entered from, else to its parent, if the form's checks allow.
  void Leave();

  EFI_STATUS OnDraw();
  EFI_STATUS OnAction(ACTION_DATA& event);

 private:
  void FillFrame(Frame& frame, const PAGE_INFO& info);
  Memo& MemoOf(FrameKind kind) const;
  void UpdateHelpFrame();
  EFI_STATUS HandleEscape(ACTION_DATA& event);

  size_t id_;
  std::array<Owned<Frame>, std::tuple_size_v<PageLayout>> frames_;  // By kind.
};

// A modal page swallows the keys that would leave it.
bool IsModalPage(size_t pageId);
