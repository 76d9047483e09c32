// Attributes: how a page tells a widget where it sits and how it looks.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "platform/protocols/vixfan.h"
#include "platform/uefi/types.h"

// A widget ignores the attributes that are not meant for it. Colours are 0xAARRGGBB, and for most
// of them 0 means "leave as it is". An image is given by name (...Name: a file name or the GUID of
// a firmware file) or by its number in a package (...Package, the skin unless given).
enum class Attribute : uint16_t {
  // Geometry and behaviour of every widget.
  X = 301,
  Y = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  Alpha = 329,
  AutoHeight = 330,
  AutoWidth = 331,
  AutoSize = 332,
  Focusable = 335,
  TrackSelection = 366,
  KeysToNextItem = 409,

  // The box behind a widget.
  DrawFill = 393,
  DrawBorder = 394,
  DrawShadow = 395,
  BorderColour = 1000,
  FocusBorderColour = 1001,
  DisabledBorderColour = 1002,
  HoverBorderColour = 1003,
  HoverFocusBorderColour = 1004,
  FillColour = 1005,
  FocusFillColour = 1006,
  DisabledFillColour = 1007,
  HoverFillColour = 1008,
  HoverFocusFillColour = 1009,
  Background = 306,
  FocusBackground = 336,
  HoverBackground = 337,
  HoverFocusBackground = 338,
  DisabledBackground = 339,

  // Text.
  Font = 309,  // GUID of a font file
  TextSize = 310,
  TextAlignX = 312,  // a combo box aligns its text vertically by this one
  TextAlignY = 328,
  TextX = 333,
  TextPaddingRight = 334,
  TextColour = 305,
  FocusTextColour = 314,
  DisabledTextColour = 315,
  HoverTextColour = 316,
  HoverFocusTextColour = 317,
  SelectedTextColour = 1024,

  // The widget's image.
  ImageName = 313,
  FocusImageName = 324,
  HoverImageName = 326,
  HoverFocusImageName = 327,
  ImagePackage = 367,
  FocusImagePackage = 368,
  HoverImagePackage = 370,
  HoverFocusImagePackage = 371,
  Image = 372,
  FocusImage = 373,
  HoverImage = 375,
  HoverFocusImage = 376,

  // The icon of a button or of the clock.
  IconPackage = 377,
  FocusIconPackage = 378,
  HoverIconPackage = 379,
  HoverFocusIconPackage = 380,
  DisabledIconPackage = 381,
  Icon = 382,
  FocusIcon = 383,
  HoverIcon = 384,
  HoverFocusIcon = 385,
  DisabledIcon = 386,

  // Layout of a container's children. These are design pixels: the container scales them.
  Orientation = 340,  // Orientation
  ExtraCrossSize = 341,
  StartX = 342,
  StartY = 343,
  SpacingX = 344,
  SpacingY = 345,
  ListStart = 346,
  ListSpacing = 347,  // also the margin kept when an item is scrolled into view

  // Containers.
  Navigation = 353,   // PageNavigation
  TimerPeriod = 354,  // in tenths of a second
  ClipChildren = 405,
  GridMode = 407,  // GridMode
  SelectOnFocus = 388,
  NoWrap = 400,

  // Tree node.
  Expandable = 348,
  ExpandedIcon = 599,
  CollapsedIcon = 600,
  NodeActionIcon = 602,
  HotNodeActionIcon = 603,

  // Charts.
  FanRecord = 361,  // VIXFAN_FAN_RECORD in pixels
  CurveOffsetX = 364,
  CurveOffsetY = 365,
  GraphSetting = 387,  // GRAPH_SETTING
  CurveColour = 389,

  // Buttons.
  TitleAutoSize = 349,
  IconSize = 350,
  TitleWidth = 351,
  IconPlacement = 352,  // IconPlacement
  ActivateOnFocus = 392,
  TitleBackground = 396,
  FocusTitleBackground = 397,
  NotifyWhenNotFocusable = 399,
  NotifyPointer = 401,
  TitleAutoHeight = 406,
  ActionIcon = 604,
  HotActionIcon = 605,

  // Label, picture label and edit box.
  FixedHeight = 402,
  CaptionX = 403,
  CaptionY = 404,
  AutoCommit = 355,

  // List box and combo box.
  ListAutoSize = 390,
  OpenUpwards = 391,
  CloseOnOutsideRelease = 408,
  DropButtonHeight = 512,
  DropButtonWidth = 513,
  ListTextColour = 1010,
  ListBackground = 1011,
  ListFocusTextColour = 1012,
  ListFocusBackground = 1013,
  ListHoverTextColour = 1014,
  ListHoverBackground = 1015,
  RowTextColour = 1016,
  RowBackground = 1017,
  RowFocusTextColour = 1018,
  RowFocusBackground = 1019,
  RowHoverTextColour = 1020,
  RowHoverBackground = 1021,
  RowHoverFocusTextColour = 1022,
  RowHoverFocusBackground = 1023,

  // Toggle switch.
  ToggleTexts = 398,  // ToggleTexts
  OnImageName = 501,
  OffImageName = 502,
  DisabledOnImageName = 503,
  DisabledOffImageName = 504,
  HoverOnImageName = 505,
  HoverOffImageName = 506,
  FocusOnImageName = 507,
  FocusOffImageName = 508,
  HoverFocusOnImageName = 509,
  HoverFocusOffImageName = 510,
  OnImagePackage = 539,
  OffImagePackage = 540,
  DisabledOnImagePackage = 541,
  DisabledOffImagePackage = 542,
  HoverOnImagePackage = 543,
  HoverOffImagePackage = 544,
  HoverFocusOnImagePackage = 545,
  HoverFocusOffImagePackage = 546,
  FocusOnImagePackage = 547,
  FocusOffImagePackage = 548,
  OnImage = 549,
  OffImage = 550,
  DisabledOnImage = 551,
  DisabledOffImage = 552,
  HoverFocusOnImage = 553,
  HoverFocusOffImage = 554,
  HoverOnImage = 555,
  HoverOffImage = 556,
  FocusOnImage = 557,
  FocusOffImage = 558,

  // Gauge.
  DialImageName = 514,
  FirstNeedleImageName = 515,
  SecondNeedleImageName = 516,
  StartAngle = 517,
  EndAngle = 518,
  DialImagePackage = 559,
  FirstNeedleImagePackage = 560,
  SecondNeedleImagePackage = 561,
  DialImage = 562,
  FirstNeedleImage = 563,
  SecondNeedleImage = 564,

  // Date and time editors.
  FieldWidth = 527,
  FieldHeight = 528,
  StepUpImageName = 519,
  HoverStepUpImageName = 521,
  FocusStepUpImageName = 522,
  StepDownImageName = 523,
  HoverStepDownImageName = 525,
  FocusStepDownImageName = 526,
  SetImageName = 529,
  HoverSetImageName = 531,
  FocusSetImageName = 532,
  CancelImageName = 533,
  HoverCancelImageName = 535,
  FocusCancelImageName = 536,
  StepUpImagePackage = 565,
  HoverStepUpImagePackage = 567,
  FocusStepUpImagePackage = 568,
  StepDownImagePackage = 569,
  HoverStepDownImagePackage = 571,
  FocusStepDownImagePackage = 573,
  SetImagePackage = 574,
  HoverSetImagePackage = 576,
  FocusSetImagePackage = 577,
  CancelImagePackage = 578,
  HoverCancelImagePackage = 580,
  FocusCancelImagePackage = 581,
  StepUpImage = 582,
  HoverStepUpImage = 584,
  FocusStepUpImage = 585,
  StepDownImage = 586,
  HoverStepDownImage = 588,
  FocusStepDownImage = 589,
  SetImage = 590,
  HoverSetImage = 592,
  FocusSetImage = 593,
  CancelImage = 594,
  HoverCancelImage = 596,
  FocusCancelImage = 597,
};

enum class Orientation : int8_t { Unset = -1, Vertical, Horizontal };

// What a page does with the arrow keys that its children pass up. A page directly on the desktop
// always wraps.
enum class PageNavigation : uint8_t {
  Wrap,         // every arrow moves through the children, wrapping at the ends
  PassAtEnds,   // the same, but at either end the arrow goes to the enclosing widget
  TabAreas,     // left and right as PassAtEnds, up and down ignored, Tab cycles
  RowPassDown,  // left and right wrap; down is passed on, up ignored
  RowPassUp,    // left and right wrap; up is passed on, down ignored
  RowPassBoth,  // left and right wrap; up and down are passed on
  RowClosed,    // left and right stop at the ends; up and down ignored
  PassEverything
};

enum class GridMode : uint8_t {
  Row,             // left, right and Tab leave the grid
  CycleAll,        // left, right and Tab cycle through the items
  CycleArrows,     // left and right cycle, Tab leaves
  FromBottomRight  // as CycleArrows; the items are placed leftwards from the bottom-right corner
};

enum class IconPlacement : uint8_t { None, Left, Right, Above };
enum class ToggleTexts : uint8_t { None, OnOff, FanMode };

enum class GraphStyle : uint8_t { History, FanCurve };
struct GRAPH_SETTING {
  GraphStyle style = GraphStyle::History;
  uint16_t fullScale = 0;  // the sample that touches the top edge
};

// A number, switch, colour or enumerator; or a name, GUID or fan record. The last three are not
// copied: they must live as long as the list does. A widget copies what it keeps.
class AttributeValue {
 public:
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr AttributeValue(T number) : value_(static_cast<int64_t>(number)) {}
  constexpr AttributeValue(const char* name) : value_(name) {}
  constexpr AttributeValue(const EFI_GUID* guid) : value_(guid) {}
  constexpr AttributeValue(const VIXFAN_FAN_RECORD* record) : value_(record) {}
  constexpr AttributeValue(GRAPH_SETTING setting) : value_(setting) {}

  // A value of another type reads as zero or null.
  template <typename T>
  constexpr T As() const {
    return static_cast<T>(Get<int64_t>());
  }
  constexpr int32_t Int() const { return As<int32_t>(); }
  constexpr uint32_t Colour() const { return As<uint32_t>(); }
  constexpr bool Bool() const { return As<bool>(); }
  constexpr uint16_t ImageNumber() const { return As<uint16_t>(); }
  constexpr const char* Name() const { return Get<const char*>(); }
  constexpr const EFI_GUID* Guid() const { return Get<const EFI_GUID*>(); }
  constexpr const VIXFAN_FAN_RECORD* FanRecord() const { return Get<const VIXFAN_FAN_RECORD*>(); }
  constexpr GRAPH_SETTING GraphSetting() const { return Get<GRAPH_SETTING>(); }

 private:
  template <typename T>
  constexpr T Get() const {
    const T* held = std::get_if<T>(&value_);
    return held ? *held : T{};
  }

  std::variant<int64_t, const char*, const EFI_GUID*, const VIXFAN_FAN_RECORD*, GRAPH_SETTING>
      value_;
};

struct GUI_ATTRIBUTE {
  Attribute id;
  AttributeValue value;
};

// Applied in order. Positions, sizes and text sizes are screen pixels by now.
using AttributeList = std::span<const GUI_ATTRIBUTE>;
