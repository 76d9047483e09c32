// What runs at each hook, in order. A board adds its own functions here.
#include "engine/commit/commit_actions.h"
#include "engine/hooks/hooks.h"
#include "pages/board_hooks/host_facts.h"
#include "pages/board_hooks/legacy_support.h"
#include "pages/board_hooks/notifications.h"
#include "pages/board_hooks/processor_settings.h"
#include "pages/board_hooks/security_state.h"
#include "pages/extension/setup_extension.h"
#include "pages/hardware/performance_mode.h"
#include "pages/text_overrides/text_overrides.h"
#include "post/boot/boot_menu.h"
#include "post/boot/port_labels.h"
#include "post/console/color_scheme.h"
#include "post/drive_security/drive_security.h"
#include "post/flow/hot_keys.h"
#include "post/flow/post_flow.h"
#include "post/flow/setup_entry.h"
#include "post/input/control_action.h"
#include "post/logo/graphics_mode.h"
#include "post/logo/post_screen.h"
#include "post/passwords/password_prompt.h"
#include "post/passwords/stored_passwords.h"

namespace {

constexpr HOOK_RECORD kHooks[] = {
    Implement<HookShowPostScreen, ShowPostLogo, ResetOnRequest, ShowUhdPostLogo,
              SignalConsoleReadyEvent, ShowUhdBoardLogo>(),
    Implement<HookPostPasswordCheck, CheckUserPasswordOnPost, RegisterHddPasswordNotify>(),
    Implement<HookProcessEnterSetup, CheckSetupPassword, LabelBootOptionPorts,
              NotifySetupEnterProtocol>(),
    Implement<HookBeforeBoot>(),
    Implement<HookDriverStartup, InitPostState, InstallPostHotKeyProtocol>(),
    Implement<HookPostFlowStart>(),
    Implement<HookKeyToAction, MapKeyToAction>(),
    Implement<HookCheckPostHotKeys, CheckPostHotKeys, ForwardPostKeyCheck>(),
    Implement<HookBeforeLegacyBoot, SelectNativeGopMode, CopyLegacyShadowData>(),
    Implement<HookAfterLegacyBoot, HandleLegacyBootCurrent>(),
    Implement<HookBeforeEfiBoot, CancelBootFlowTimer, SelectNativeGopMode, CopyLegacyTablePointers,
              NotifyBootStart, CheckOsBootManagerPath>(),
    Implement<HookAfterEfiBoot, NotifyBootReturn>(),
    Implement<HookAfterSaveChanges, IncrementUpdateCount>(),
    Implement<HookAfterLoadDefaults, SyncSecureBootKeys, UpdatePcrBitmap,
              TakeBriskPerformanceModeFromSettings>(),
    Implement<HookPostWaitLoop>(),
    Implement<HookReserved10>(),
    Implement<HookReserved11>(),
    Implement<HookReserved12>(),
    Implement<HookReserved13>(),
    Implement<HookEncodePassword, EncodePasswordInPlace>(),
    Implement<HookColorScheme, GetColorScheme>(),
    Implement<HookInvalidKey>(),
    Implement<HookAfterRestoreUserDefaults, RefreshHostFacts, SaveBriskPerformanceModeCache>(),
    Implement<HookAfterInitDefaultsCaches>(),
    Implement<HookAfterLoadPreviousValues, SyncSecureBootKeys, SaveBriskPerformanceModeCache>(),
    Implement<HookSetupValueChanged>(),
    Implement<HookShowBbsPopup, ShowGraphicalBbsPopup>(),
    Implement<HookBootBbsPopupSelection, BootFromBbsPopup>(),
    Implement<HookLoadDefaults, RunLoadDefaults>(),
    Implement<HookBeforeSetupReset, ClearCmosFlag84, RefreshAmdSetupVariable,
              SetSataDeviceFeatures>(),
    Implement<HookMouseToAction, MapMouseToAction>(),
    Implement<HookBeforeBootFromMenu>(),
    Implement<HookConsoleReady>(),
    Implement<HookSetupEnter, MarkSetupEntryPages, InstallVendorFrameworkCallbacks,
              BindAmdSetupModel00, BindAmdSetupModel10, BindAmdSetupModel70>(),
    Implement<HookAfterPostScreenShown, SignalConsoleReadyEvent>(),
    Implement<HookReserved24>(),
    Implement<HookLogoDismissed>(),
    Implement<HookAfterSetupEnter, UpdateCsmFlags, InstallSetupExtensionProtocol>(),
    Implement<HookReserved27>(),
};

}  // namespace

std::span<const HOOK_RECORD> HookTable = kHooks;
