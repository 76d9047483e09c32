#include "pages/model/widget_factory.h"

#include <algorithm>

#include "gui/charts/fan_chart.h"
#include "gui/charts/fan_curve_graph.h"
#include "gui/charts/shape.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list_container.h"
#include "gui/containers/popup_container.h"
#include "gui/containers/scroll_list_container.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/slide_out_container.h"
#include "gui/containers/strip_container.h"
#include "gui/containers/tree_node_container.h"
#include "gui/containers/vertical_list_container.h"
#include "gui/controls/animated_image.h"
#include "gui/controls/clock_display.h"
#include "gui/controls/combo_box.h"
#include "gui/controls/date_time_editor.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/gauge.h"
#include "gui/controls/image_button.h"
#include "gui/controls/label.h"
#include "gui/controls/list_box.h"
#include "gui/controls/picture.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/push_button.h"
#include "gui/controls/toggle_switch.h"
#include "gui/view/screen_surface.h"

namespace {

template <typename Widget>
CView* MakeWidget(CView* parent) {
  return Create<Widget>(parent)->GetView();
}

CView* MakeBareView(CView* parent) {
  CView* view = Create<CView>(parent);
  view->SetSize(gScreenWidth, gScreenHeight);
  return view;
}

constexpr bool kTakesFocus = true;

struct WIDGET_CLASS {
  WidgetKind kind;
  CView* (*make)(CView* parent);
  bool focusable = false;
  TextStyle textStyle = TextStyle::Plain;
};

using enum WidgetKind;

constexpr WIDGET_CLASS kWidgetClasses[] = {
    {None, [](CView*) -> CView* { return nullptr; }},
    {Label, MakeWidget<CLabel>},
    {PushButton, MakeWidget<CPushButton>, kTakesFocus},
    {ToggleSwitch, MakeWidget<CToggleSwitch>, kTakesFocus, TextStyle::CheckBox},
    {ListBox, MakeWidget<CListBox>, kTakesFocus, TextStyle::Option},
    {Picture, MakeWidget<CPicture>},
    {EditBox, MakeWidget<CEditBox>, kTakesFocus},
    {View, MakeBareView},
    {ComboBox, MakeWidget<CComboBox>, kTakesFocus, TextStyle::Option},
    {Gauge, MakeWidget<CGauge>},
    {DateEditor, MakeWidget<CDateEditor>, kTakesFocus, TextStyle::Date},
    {TimeEditor, MakeWidget<CTimeEditor>, kTakesFocus, TextStyle::Time},
    {ProgressBar, MakeWidget<CProgressBar>, !kTakesFocus, TextStyle::Signed64},
    {MenuItem, MakeWidget<CMenuItem>, kTakesFocus},
    {Clock, MakeWidget<CClock>, kTakesFocus},
    {FanCurveGraph, MakeWidget<CFanCurveGraph>},
    {PictureLabel, MakeWidget<CPictureLabel>, !kTakesFocus, TextStyle::Caption},
    {Shape, MakeWidget<CShape>},
    {AnimatedImage, MakeWidget<CAnimatedImage>},
    {ImageSwitcher, MakeWidget<CImageSwitcher>},
    {PictureButton, MakeWidget<CPictureButton>, kTakesFocus},
    {ImageButton, MakeWidget<CImageButton>, kTakesFocus},
    {Page, MakeWidget<CPageContainer>},
    {VerticalList, MakeWidget<CVerticalListContainer>},
    {HorizontalList, MakeWidget<CHorizontalListContainer>},
    {Grid, MakeWidget<CGridContainer>},
    {SlideOut, MakeWidget<CSlideOutContainer>},
    {HorizontalStrip, MakeWidget<CHorizontalStripContainer>, !kTakesFocus, TextStyle::Order},
    {HorizontalScroll, MakeWidget<CHorizontalScrollContainer>, !kTakesFocus, TextStyle::Order},
    {TreeNode, MakeWidget<CTreeNodeContainer>, kTakesFocus},
    {FanChart, MakeWidget<CFanChart>},
    {Popup, MakeWidget<CPopupContainer>},
    {SetupPage, MakeWidget<CZeltSetupPageContainer>},
};

const WIDGET_CLASS& GetWidgetClass(WidgetKind kind) {
  const auto* found = std::ranges::find(kWidgetClasses, kind, &WIDGET_CLASS::kind);
  return found != std::end(kWidgetClasses) ? *found : kWidgetClasses[0];
}

}  // namespace

CView* CreateNodeWidget(WidgetKind kind, CView* parent) {
  return GetWidgetClass(kind).make(parent);
}

bool IsFocusableKind(WidgetKind kind) { return GetWidgetClass(kind).focusable; }

TextStyle GetDefaultTextStyle(WidgetKind kind) { return GetWidgetClass(kind).textStyle; }
