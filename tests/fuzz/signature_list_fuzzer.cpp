// The input is a Secure Boot key variable; its second half serves as the default store.
#include "board/hook_partners.h"
#include "pages/board_hooks/signature_lists.h"
#include "tests/fuzz/pool_watch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  [[maybe_unused]] static const EFI_STATUS hashService =
      (sim::Machine::Lasting(), board::StartHookPartners());
  const PoolWatch watch;
  const ByteView lists(data, size);
  if (CheckSignatureList(lists)) ClassifyKey(lists, lists.subspan(size / 2));
  return 0;
}
