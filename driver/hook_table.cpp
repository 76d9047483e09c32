// What runs at each hook, in order. A board adds its own functions here.
#include "engine/commit/commit_actions.h"
#include "engine/hooks/hooks.h"

namespace {

constexpr HOOK_RECORD kHooks[] = {
    Implement<HookShowPostScreen>(),
    Implement<HookPostPasswordCheck>(),
    Implement<HookProcessEnterSetup>(),
    Implement<HookBeforeBoot>(),
    Implement<HookDriverStartup>(),
    Implement<HookPostFlowStart>(),
    Implement<HookKeyToAction>(),
    Implement<HookCheckPostHotKeys>(),
    Implement<HookBeforeLegacyBoot>(),
    Implement<HookAfterLegacyBoot>(),
    Implement<HookBeforeEfiBoot>(),
    Implement<HookAfterEfiBoot>(),
    Implement<HookAfterSaveChanges>(),
    Implement<HookAfterLoadDefaults>(),
    Implement<HookPostWaitLoop>(),
    Implement<HookReserved10>(),
    Implement<HookReserved11>(),
    Implement<HookReserved12>(),
    Implement<HookReserved13>(),
    Implement<HookEncodePassword>(),
    Implement<HookColorScheme>(),
    Implement<HookInvalidKey>(),
    Implement<HookAfterRestoreUserDefaults>(),
    Implement<HookAfterInitDefaultsCaches>(),
    Implement<HookAfterLoadPreviousValues>(),
    Implement<HookSetupValueChanged>(),
    Implement<HookShowBbsPopup>(),
    Implement<HookBootBbsPopupSelection>(),
    Implement<HookLoadDefaults, RunLoadDefaults>(),
    Implement<HookBeforeSetupReset>(),
    Implement<HookMouseToAction>(),
    Implement<HookBeforeBootFromMenu>(),
    Implement<HookConsoleReady>(),
    Implement<HookSetupEnter>(),
    Implement<HookAfterPostScreenShown>(),
    Implement<HookReserved24>(),
    Implement<HookLogoDismissed>(),
    Implement<HookAfterSetupEnter>(),
    Implement<HookReserved27>(),
};

}  // namespace

std::span<const HOOK_RECORD> HookTable = kHooks;
