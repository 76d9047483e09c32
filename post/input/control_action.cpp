#include "post/input/control_action.h"

#include "engine/hooks/hooks.h"
#include "platform/protocols/pointer.h"
#include "platform/uefi/console.h"
#include "post/input/key_reader.h"

namespace {

struct KEY_ACTION {
  CONTROL_ACTION action;
  char16_t character;
  uint16_t scanCode = SCAN_NULL;
  uint32_t shiftState = 0;
};

constexpr KEY_ACTION gKeyActionTable[] = {
    {ACTION_SELECT, CHAR_CARRIAGE_RETURN},
    {ACTION_NEXT, CHAR_TAB},
    {ACTION_PREVIOUS, CHAR_TAB, SCAN_NULL, kEitherShift},
    {ACTION_BACKSPACE, CHAR_BACKSPACE},
    {ACTION_MINUS, u'-'},
    {ACTION_SPACE, u' '},
    {ACTION_PLUS, u'+'},
    {ACTION_LEFT, CHAR_NULL, SCAN_LEFT},
    {ACTION_RIGHT, CHAR_NULL, SCAN_RIGHT},
    {ACTION_UP, CHAR_NULL, SCAN_UP},
    {ACTION_DOWN, CHAR_NULL, SCAN_DOWN},
    {ACTION_ABORT, CHAR_NULL, SCAN_ESC},
    {ACTION_PAGE_UP, CHAR_NULL, SCAN_PAGE_UP},
    {ACTION_PAGE_DOWN, CHAR_NULL, SCAN_PAGE_DOWN},
    {ACTION_SCROLL_UP, u'k'},
    {ACTION_SCROLL_DOWN, u'm'},
    {ACTION_HOME, CHAR_NULL, SCAN_HOME},
    {ACTION_END, CHAR_NULL, SCAN_END},
};

}  // namespace

CONTROL_ACTION MapKeyToAction(KEY_RECORD key) {
  for (const KEY_ACTION& row : gKeyActionTable) {
    if (IsKey(key, row.scanCode, row.character, row.shiftState)) return row.action;
  }
  const char16_t c = key.unicodeChar;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return ACTION_ALPHA;
  if (c >= u'0' && c <= u'9') return ACTION_NUMERIC;
  return ACTION_NONE;
}

CONTROL_ACTION MapMouseToAction(const MOUSE_EVENT_RECORD* event) {
  if (!event) return ACTION_NONE;
  switch (static_cast<PointerEvent>(event->eventCode)) {
    case PointerEvent::RightButton: return ACTION_ABORT;
    case PointerEvent::Click: return ACTION_CLICK;
    case PointerEvent::DoubleClick: return ACTION_SELECT;
    case PointerEvent::LeftButton: return ACTION_DRAG;
    case PointerEvent::Extra: return ACTION_POINTER_EXTRA;
    default: return ACTION_NONE;
  }
}

CONTROL_ACTION RunKeyActionHook(const KEY_RECORD& key) {
  return RunHookWithResult(HookKeyToAction, MapKeyToAction, key);
}

CONTROL_ACTION RunMouseActionHook(const MOUSE_EVENT_RECORD* event) {
  return RunHookWithResult(HookMouseToAction, MapMouseToAction, event);
}
