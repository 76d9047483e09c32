#include "pages/board_hooks/host_facts.h"

#include "pages/board_hooks/legacy_support.h"
#include "pages/board_hooks/security_state.h"

void RefreshHostFacts() {
  SyncSecureBootEnforcement();
  UpdatePcrBitmap();
  DecideCsmAtNextSave();
}
