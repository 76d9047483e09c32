// The commands that a form's submenu entries can stand for.
#include <algorithm>

#include "pages/actions/confirmations.h"
#include "pages/actions/save_review.h"
#include "pages/flash/brisk_flash.h"
#include "post/ports.h"

namespace {

struct SPECIAL_ACTION {
  uint16_t id;
  void (*run)();
};

constexpr SPECIAL_ACTION kSpecialActionTable[] = {
    {1, ConfirmSaveAndExit},
    {2, ConfirmExitWithoutSaving},
    {3, ConfirmSaveValues},
    {4, ConfirmLoadPreviousValues},
    {5, ConfirmLoadOptimizedDefaults},
    {6, ConfirmSaveUserDefaults},
    {7, ConfirmRestoreUserDefaults},
    {9, OpenSaveReview},
    {10, ConfirmResetWithoutSaving},
    {0x27, EnterBriskFlash},
};

}  // namespace

void RunSpecialAction(uint16_t id) {
  const auto* action = std::ranges::find(kSpecialActionTable, id, &SPECIAL_ACTION::id);
  if (action != std::end(kSpecialActionTable)) action->run();
}
