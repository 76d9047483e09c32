#pragma once

#include "gui/view/element.h"

enum class CursorShape { Arrow, Hand };

// The picture that follows the pointer; its view's top-left corner is the hot spot.
class CMouseCursor final : public CElement {
 public:
  explicit CMouseCursor(CView* parent);

  void SetShape(CursorShape shape);
};
