// The keyboard behind Simple Text Input and Simple Text Input Ex.
#pragma once

#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "platform/uefi/console.h"
#include "tests/sim/core/handles.h"

namespace sim {

// A character converts to its key: Press(u'y'), Press(key::F10), Press(key::Delete.With(...)).
struct Key {
  constexpr Key(char16_t character)
      : character(character) {}  // NOLINT(google-explicit-constructor)
  constexpr Key(uint16_t scanCode, char16_t character) : scanCode(scanCode), character(character) {}

  // With these EFI_..._PRESSED modifiers held.
  constexpr Key With(uint32_t held) const {
    Key modified = *this;
    modified.modifiers |= held;
    return modified;
  }

  uint16_t scanCode = SCAN_NULL;
  char16_t character;
  uint32_t modifiers = 0;
};

namespace key {
inline constexpr Key Enter(CHAR_CARRIAGE_RETURN);
inline constexpr Key Tab(CHAR_TAB);
inline constexpr Key Backspace(CHAR_BACKSPACE);
inline constexpr Key Space(u' ');
inline constexpr Key Esc(SCAN_ESC, 0);
inline constexpr Key Up(SCAN_UP, 0);
inline constexpr Key Down(SCAN_DOWN, 0);
inline constexpr Key Left(SCAN_LEFT, 0);
inline constexpr Key Right(SCAN_RIGHT, 0);
inline constexpr Key Home(SCAN_HOME, 0);
inline constexpr Key End(SCAN_END, 0);
inline constexpr Key Insert(SCAN_INSERT, 0);
inline constexpr Key Delete(SCAN_DELETE, 0);
inline constexpr Key PageUp(SCAN_PAGE_UP, 0);
inline constexpr Key PageDown(SCAN_PAGE_DOWN, 0);
inline constexpr Key F1(SCAN_F1, 0);
inline constexpr Key F2(SCAN_F2, 0);
inline constexpr Key F3(SCAN_F3, 0);
inline constexpr Key F4(SCAN_F4, 0);
inline constexpr Key F5(SCAN_F5, 0);
inline constexpr Key F6(SCAN_F6, 0);
inline constexpr Key F7(SCAN_F7, 0);
inline constexpr Key F8(SCAN_F8, 0);
inline constexpr Key F9(SCAN_F9, 0);
inline constexpr Key F10(SCAN_F10, 0);
inline constexpr Key F11(SCAN_F11, 0);
inline constexpr Key F12(SCAN_F12, 0);
}  // namespace key

class Keyboard : Pinned {
 public:
  Keyboard(Clock& clock, Events& events);

  // Installs the protocols and makes them the system's console input.
  void Connect(Handles& handles, EFI_SYSTEM_TABLE& system);

  // Puts the key into the buffer now, where a Reset drops it.
  void Queue(Key key);
  // Keys of a patient user, for code that the test calls directly: each is struck only after the
  // firmware has looked for one in vain a few times, so flushing the buffer loses none.
  void Script(const std::vector<Key>& keys);
  void ScriptText(std::u16string_view text) { Script({text.begin(), text.end()}); }

  size_t Unread() const { return buffer_.size() + script_.size(); }
  // How often the firmware has looked for a key in vain.
  size_t EmptyPolls() const { return emptyPolls_; }

  EFI_KEY_TOGGLE_STATE toggleState = EFI_TOGGLE_STATE_VALID;

 private:
  struct Listener {
    EFI_INPUT_KEY key;
    EFI_KEY_NOTIFY_FUNCTION notify;
  };

  bool Poll();
  EFI_STATUS Reset(BOOLEAN extendedVerification);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* data);
  EFI_STATUS SetState(EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS RegisterKeyNotify(EFI_KEY_DATA* data, EFI_KEY_NOTIFY_FUNCTION notify, void** handle);
  EFI_STATUS UnregisterKeyNotify(void* handle);

  Clock& clock_;
  Events& events_;
  std::deque<EFI_KEY_DATA> buffer_;
  std::deque<Key> script_;
  std::map<void*, Listener> listeners_;
  size_t emptyPolls_ = 0;
  size_t pollsSinceKey_ = 0;
  Interface<EFI_SIMPLE_TEXT_INPUT_PROTOCOL> input_;
  Interface<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL> inputEx_;
};

}  // namespace sim
