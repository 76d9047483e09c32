// The framework's hooks. driver/hook_table.cpp says what runs at each.
#pragma once

#include "engine/hooks/hook_table.h"
#include "platform/protocols/key_code.h"

enum CONTROL_ACTION : uint32_t;
struct COLOR_SCHEME;
struct MOUSE_EVENT_RECORD;

// The graphics console is there, and the logo is to be shown.
inline constexpr Hook<void()> HookShowPostScreen{0xFFFF0001};
// Console bring-up asks for the power-on passwords. True when one was entered.
inline constexpr Hook<bool()> HookPostPasswordCheck{0xFFFF0002};
// Setup or the boot menu is about to open, for the first time in this boot.
inline constexpr Hook<void()> HookProcessEnterSetup{0xFFFF0003};
// POST is about to try `BootNext` and `BootOrder`.
inline constexpr Hook<void()> HookBeforeBoot{0xFFFF0004};
// The driver starts, before its protocols are installed.
inline constexpr Hook<void()> HookDriverStartup{0xFFFF0005};
inline constexpr Hook<void()> HookPostFlowStart{0xFFFF0006};
inline constexpr Hook<CONTROL_ACTION(KEY_RECORD)> HookKeyToAction{0xFFFF0007};
// Also runs from a timer, at TPL_CALLBACK.
inline constexpr Hook<void(EFI_EVENT, void*)> HookCheckPostHotKeys{0xFFFF0008};
inline constexpr Hook<void()> HookBeforeLegacyBoot{0xFFFF0009};
inline constexpr Hook<void()> HookAfterLegacyBoot{0xFFFF000A};
inline constexpr Hook<void()> HookBeforeEfiBoot{0xFFFF000B};
inline constexpr Hook<void()> HookAfterEfiBoot{0xFFFF000C};
inline constexpr Hook<void()> HookAfterSaveChanges{0xFFFF000D};
inline constexpr Hook<void()> HookAfterLoadDefaults{0xFFFF000E};
// Every pass of the countdown.
inline constexpr Hook<void()> HookPostWaitLoop{0xFFFF000F};
inline constexpr Hook<size_t(void*)> HookReserved10{0xFFFF0010};
inline constexpr Hook<size_t(void*)> HookReserved11{0xFFFF0011};
inline constexpr Hook<size_t(void*)> HookReserved12{0xFFFF0012};
inline constexpr Hook<size_t(void*)> HookReserved13{0xFFFF0013};
// Turns a password into its stored form, in place; the size counts bytes.
inline constexpr Hook<void(char16_t*, size_t)> HookEncodePassword{0xFFFF0014};
inline constexpr Hook<EFI_STATUS(COLOR_SCHEME*)> HookColorScheme{0xFFFF0015};
// A text entry has refused a key.
inline constexpr Hook<void()> HookInvalidKey{0xFFFF0016};
inline constexpr Hook<void()> HookAfterRestoreUserDefaults{0xFFFF0017};
inline constexpr Hook<void()> HookAfterInitDefaultsCaches{0xFFFF0018};
inline constexpr Hook<void()> HookAfterLoadPreviousValues{0xFFFF0019};
inline constexpr Hook<void()> HookSetupValueChanged{0xFFFF001A};
inline constexpr Hook<void()> HookShowBbsPopup{0xFFFF001B};
// The boot popup has closed.
inline constexpr Hook<void()> HookBootBbsPopupSelection{0xFFFF001C};
// 0xFFFF001D is HookLoadDefaults, declared beside LoadDefaults.
inline constexpr Hook<void()> HookBeforeSetupReset{0xFFFF001E};
inline constexpr Hook<CONTROL_ACTION(const MOUSE_EVENT_RECORD*)> HookMouseToAction{0xFFFF001F};
inline constexpr Hook<void()> HookBeforeBootFromMenu{0xFFFF0020};
inline constexpr Hook<void()> HookConsoleReady{0xFFFF0021};
// Every entry into setup, once the variable caches are loaded.
inline constexpr Hook<void()> HookSetupEnter{0xFFFF0022};
inline constexpr Hook<void()> HookAfterPostScreenShown{0xFFFF0023};
inline constexpr Hook<void(void*, void*)> HookReserved24{0xFFFF0024};
inline constexpr Hook<void()> HookLogoDismissed{0xFFFF0025};
inline constexpr Hook<void()> HookAfterSetupEnter{0xFFFF0026};
inline constexpr Hook<void()> HookReserved27{0xFFFF0027};
