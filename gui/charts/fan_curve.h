// The line of a fan curve whose points are in pixels.
#pragma once

#include <array>

#include "gui/widgets/widget.h"
#include "platform/gfx/geometry.h"
#include "platform/protocols/vixfan.h"

// From the bottom-left corner up to the first point's height, through the points, and on to the
// right edge. The offset is the plot area's margin.
using FanCurveLine = std::array<SkPoint, kFanCurvePoints + 3>;
FanCurveLine MakeFanCurveLine(const VIXFAN_CURVE& curve, const CWidget& widget, VIEW_POINT offset);
