/*
 * Holds shapes as FreeType outlines in 26.6 fixed point and turns them into spans or masks.
 * Glyphs, polygons and rectangles become outlines; transforming or stroking one makes a new one.
 * At the end scan has FreeType report covered spans to a sink, and toMask is a scan whose sink
 * fills a CoverageMask. FreeType reaches the points through view, which lends out the vectors'
 * memory.
 */
#include "platform/gfx/raster/outline.h"

#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include <algorithm>
#include <memory>

namespace {

// The rasterizer reports spans with 16-bit coordinates.
constexpr int32_t kMaxSubpixel = INT16_MAX * kSubpixelsPerPixel;
constexpr FT_Fixed kMiterLimit = 4 << 16;
// How far along a corner's legs the control points of a cubic quarter circle lie.
constexpr float kQuarterCircleControl = 0.5523f;

// 1.5 pixels become 96. Points too far out are pinned to the limit, so that their spans do not
// wrap around to the other side.
FT_Pos ToSubpixels(float pixels) {
  return std::clamp(RoundToPixel(pixels * kSubpixelsPerPixel), -kMaxSubpixel, kMaxSubpixel);
}

float ToPixels(FT_Pos subpixels) { return static_cast<float>(subpixels) / kSubpixelsPerPixel; }

struct StrokerCloser {
  void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};

// FreeType hands its callback a single pointer, so this carries both values. It refers to the sink
// and must not outlive the scan.
struct Scan {
  const Outline::SpanSink& sink;
  bool antiAlias;
};

void ReportSpans(int y, int count, const FT_Span* spans, void* context) {
  const Scan& scan = *static_cast<const Scan*>(context);
  for (const FT_Span& span : std::span(spans, count)) {
    // Without anti-aliasing a pixel is wholly in or out: coverage 127 is dropped and 128 becomes
    // 255.
    if (!scan.antiAlias && span.coverage <= kFullCoverage / 2) continue;
    scan.sink(span.x, span.x + span.len, y, scan.antiAlias ? span.coverage : kFullCoverage);
  }
}

}  // namespace

// Copies the arrays, so the source may be overwritten afterwards.
Outline::Outline(const FT_Outline& source)
    : points_(source.points, source.points + source.n_points),
      tags_(source.tags, source.tags + source.n_points),
      contourEnds_(source.contours, source.contours + source.n_contours) {}

Outline Outline::Polygon(std::span<const SkPoint> points, Kind kind) {
  Outline outline;
  // Contour ends are 16-bit indices, so a longer list could not be represented; it gives an empty
  // outline.
  if (points.size() < 2 || points.size() > FT_OUTLINE_POINTS_MAX) return outline;
  outline.kind_ = kind;
  for (const SkPoint& point : points) outline.addPoint(point);
  outline.endContour();
  return outline;
}

Outline Outline::Rectangle(const SkRect& rect, float cornerRadius) {
  const SkPoint corners[] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom}};
  // Half the shorter side is the most that keeps neighbouring corners from overlapping: 100 x 20
  // with a radius of 30 gets 10.
  const float radius = std::min({cornerRadius, rect.width() / 2, rect.height() / 2});
  if (!(radius > 0)) return Polygon(corners, Kind::Closed);

  // Corner i is reached heading in direction i and left in direction i + 1.
  constexpr SkPoint kHeadings[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const float control = radius * (1 - kQuarterCircleControl);
  Outline outline;
  for (size_t i = 0; i < std::size(corners); ++i) {
    const auto along = [&](size_t heading, float distance) {
      return SkPoint{corners[i].x + kHeadings[heading].x * distance,
                     corners[i].y + kHeadings[heading].y * distance};
    };
    // For the top left corner at (0, 0) with radius 10, the points are (0, 10), (0, 4.477),
    // (4.477, 0) and (10, 0). The straight sides arise between one corner's last point and the
    // next one's first.
    outline.addPoint(along(i, -radius));
    outline.addPoint(along(i, -control), FT_CURVE_TAG_CUBIC);
    outline.addPoint(along(i + 1, control), FT_CURVE_TAG_CUBIC);
    outline.addPoint(along(i + 1, radius));
  }
  outline.endContour();
  return outline;
}

void Outline::addPoint(SkPoint point, char tag) {
  points_.push_back({ToSubpixels(point.x), ToSubpixels(point.y)});
  tags_.push_back(tag);
}

void Outline::endContour() { contourEnds_.push_back(static_cast<int16_t>(points_.size() - 1)); }

// FreeType has no read-only kind of outline.
FT_Outline Outline::view() const {
  // The pointers stay valid only until a vector is resized or destroyed.
  return {.n_contours = static_cast<int16_t>(contourEnds_.size()),
          .n_points = static_cast<int16_t>(points_.size()),
          .points = const_cast<FT_Vector*>(points_.data()),
          .tags = const_cast<char*>(tags_.data()),
          .contours = const_cast<int16_t*>(contourEnds_.data()),
          .flags = FT_OUTLINE_NONE};
}

SkIRect Outline::bounds() const {
  const FT_Outline outline = view();
  FT_BBox box;
  // This box encloses the control points as well, so it may be larger than the curves but does not
  // cut them off.
  FT_Outline_Get_CBox(&outline, &box);
  return RoundRectOut(
      {ToPixels(box.xMin), ToPixels(box.yMin), ToPixels(box.xMax), ToPixels(box.yMax)});
}

Outline Outline::transformed(const SkMatrix& matrix) const {
  Outline result = *this;
  for (FT_Vector& point : result.points_) {
    const SkPoint mapped = matrix.mapPoint({ToPixels(point.x), ToPixels(point.y)});
    point = {ToSubpixels(mapped.x), ToSubpixels(mapped.y)};
  }
  return result;
}

Outline Outline::stroked(float width) const {
  const auto differ = [](FT_Vector a, FT_Vector b) { return a.x != b.x || a.y != b.y; };
  // With no two differing points there is no direction to stroke along, so the result is empty.
  if (std::adjacent_find(points_.begin(), points_.end(), differ) == points_.end()) return {};

  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(GetFontEngine(), &stroker) != FT_Err_Ok) return {};
  const std::unique_ptr<FT_StrokerRec_, StrokerCloser> owner(stroker);
  const bool open = kind_ == Kind::Open;
  // The stroker takes the distance from the path to either border, hence half the width: 3 pixels
  // become 96 subpixels.
  FT_Stroker_Set(stroker, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT,
                 open ? FT_STROKER_LINEJOIN_ROUND : FT_STROKER_LINEJOIN_MITER_FIXED, kMiterLimit);

  FT_Outline path = view();
  FT_UInt pointCount = 0;
  FT_UInt contourCount = 0;
  if (FT_Stroker_ParseOutline(stroker, &path, open) != FT_Err_Ok ||
      FT_Stroker_GetCounts(stroker, &pointCount, &contourCount) != FT_Err_Ok ||
      pointCount > FT_OUTLINE_POINTS_MAX) {
    return {};
  }

  Outline result;
  // The export writes into arrays that it cannot enlarge, so they get the counted size first.
  result.points_.resize(pointCount);
  result.tags_.resize(pointCount);
  result.contourEnds_.resize(contourCount);
  FT_Outline borders = result.view();
  borders.n_points = borders.n_contours = 0;  // the export appends
  FT_Stroker_Export(stroker, &borders);
  return result;
}

void Outline::scan(const SkIRect& clip, bool antiAlias, const SpanSink& sink) const {
  const SkIRect area = bounds().intersection(clip);
  if (area.isEmpty()) return;
  Scan context{sink, antiAlias};
  FT_Raster_Params params{};
  // Direct mode calls gray_spans instead of filling a bitmap. The clip box is what keeps spans
  // inside the area, on which sinks such as toMask's rely.
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = ReportSpans;
  params.user = &context;
  params.clip_box = {area.left, area.top, area.right, area.bottom};
  FT_Outline outline = view();
  FT_Outline_Render(GetFontEngine(), &outline, &params);
}

CoverageMask Outline::toMask(const SkIRect& clip, bool antiAlias) const {
  CoverageMask mask(bounds().intersection(clip));
  // Scanning within the mask's own bounds makes every span fit. If the allocation failed, the
  // bounds are empty and the scan returns before the sink is called.
  scan(mask.bounds(), antiAlias, [&mask](int32_t left, int32_t right, int32_t y, uint8_t coverage) {
    std::fill_n(mask.at(left, y), right - left, coverage);
  });
  return mask;
}
