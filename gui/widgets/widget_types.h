// Everything that passes between a page and its widgets, without the widget classes.
#pragma once

#include "gui/view/notification.h"
#include "gui/widgets/attributes.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_value.h"

enum class WidgetState : uint8_t { Normal, Disabled, Hidden };
