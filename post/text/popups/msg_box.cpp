#include "post/text/popups/msg_box.h"

#include <algorithm>

#include "engine/base/format_text.h"
#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "engine/ports.h"
#include "platform/uefi/console.h"
#include "post/console/console.h"

using namespace MessageBoxType;

namespace {

constexpr size_t kMaxWidth = 45;
constexpr size_t kMaxPairLabelWidth = 10;
constexpr size_t kMinProgressWidth = 12;
constexpr size_t kTextMarginRows = 4;  // The frame and a blank row, above and below.
constexpr size_t kButtonRows = 2;      // The separator and the buttons.
constexpr size_t kComplete = 100;
constexpr uint8_t kEscapeAnswer = 1;
constexpr uint8_t kNoAnswer = 0xFF;

uint8_t GetBoxAttribute(uint8_t colorKind) {
  switch (colorKind) {
    case 1: return EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE;
    case 3: return EFI_BACKGROUND_GREEN | EFI_WHITE;
    case 4:
    case 5: return EFI_BACKGROUND_RED | EFI_WHITE;
    case 6:
    case 7: return EFI_BACKGROUND_LIGHTGRAY | EFI_WHITE;
    default: return EFI_BACKGROUND_BLUE | EFI_WHITE;
  }
}

std::vector<std::u16string> GetStandardLabels(uint8_t buttons) {
  switch (buttons) {
    case kNoButtons:
    case kProgress: return {};
    case kOkCancel: return {GetConsoleString(StringId::Ok), GetConsoleString(StringId::Cancel)};
    case kYesNo: return {GetConsoleString(StringId::Yes), GetConsoleString(StringId::No)};
    default: return {GetConsoleString(StringId::Ok)};
  }
}

Justify GetTextJustify(uint8_t type) {
  switch (type & ~kButtonMask) {
    case kCentred: return Justify::Centre;
    case kRight: return Justify::Right;
    default: return Justify::Left;
  }
}

bool IsButtonPair(uint8_t buttons) { return buttons == kOkCancel || buttons == kYesNo; }

// A cell of the bar stands for a whole number of percent, so not all of `room` may be used.
size_t CountProgressCells(size_t percent, size_t room) {
  if (percent == kComplete) return room;
  size_t cells = room;
  while (kComplete % cells != 0 && (kComplete - 1) % cells != 0 && (kComplete - 2) % cells != 0) {
    --cells;
  }
  const size_t step = kComplete / cells;
  return std::min((percent + step - 1) / step, room);
}

}  // namespace

EFI_STATUS MsgBox::Open(MSG_BOX_CONTENT content) {
  buttons_ = content.type & kButtonMask;
  labels_ = buttons_ == kCustom ? std::move(content.customLabels) : GetStandardLabels(buttons_);
  if (buttons_ == kCustom && (labels_.empty() || labels_.size() > kMaxMessageBoxButtons)) {
    return EFI_INVALID_PARAMETER;
  }
  title_ = std::move(content.title);
  if (labels_.empty()) footer_ = std::move(content.footer);
  const uint8_t attribute = GetBoxAttribute(content.colorKind);
  SetAttributes(attribute & kTextForegroundMask, attribute & ~kTextForegroundMask);

  width_ = ChooseWidth(content.text);
  const size_t buttonRows = buttons_ == kNoButtons ? 0 : kButtonRows;
  const size_t lines = std::min(WrapText(content.text, width_ - 2).size(),
                                Remaining(gScreenRows, kTextMarginRows + buttonRows + 2));
  height_ = lines + kTextMarginRows + buttonRows;

  memo_.SetJustify(GetTextJustify(content.type));
  memo_.SetText(std::move(content.text));
  memo_.SetAttributes(foreground_, background_);
  memo_.SetDimensions(width_ - 2, lines + 1);

  if (gPostStatus == PostStatus::Booting) {
    ClearGraphicsScreen();
    ClearScreen();
  }
  return SaveBackdrop();
}

uint8_t MsgBox::Ask() {
  uint8_t answer = kNoAnswer;
  RunUntilAnswered([&](const CONTROL_CALLBACK_DATA* request) { answer = request->target; });
  return answer;
}

void MsgBox::SetProgress(size_t percent) { percent_ = std::min(percent, kComplete); }

EFI_STATUS MsgBox::OnDraw() {
  Popup::OnDraw();
  const size_t lastRow = row_ + height_ - 1;
  if (buttons_ != kNoButtons) DrawSeparator(lastRow - 2);
  if (buttons_ == kProgress) DrawProgress(lastRow - 1);
  DrawButtons(lastRow - 1);
  memo_.SetPosition(column_ + 1, row_ + 2);
  memo_.Draw();
  DrawCaption(lastRow, footer_);
  FlushScreen();
  return EFI_SUCCESS;
}

EFI_STATUS MsgBox::OnAction(ACTION_DATA& event) {
  if (!event.Key()) return EFI_UNSUPPORTED;
  const size_t lastButton = buttons_ == kCustom ? labels_.size() - 1 : buttons_ == kOk ? 0 : 1;
  switch (event.Meaning()) {
    case ACTION_LEFT: selected_ = Remaining(selected_, 1); return Draw();
    case ACTION_RIGHT: selected_ = std::min(selected_ + 1, lastButton); return Draw();
    case ACTION_SELECT:
      if (buttons_ != kNoButtons) Choose();
      break;
    case ACTION_ABORT:
      selected_ = kEscapeAnswer;
      Choose();
      event.Clear();
      break;
    default: break;
  }
  return EFI_SUCCESS;
}

size_t MsgBox::ChooseWidth(std::u16string_view text) const {
  size_t width = std::max(MeasureWidestLine(text), MeasureText(title_)) + 4;
  if (const size_t footer = MeasureText(footer_); footer + 4 > width) width = footer + 8;
  return std::min(std::max(width, GetButtonRowWidth()), kMaxWidth);
}

// What the buttons need so that they stay inside the frame and apart.
size_t MsgBox::GetButtonRowWidth() const {
  if (buttons_ == kProgress) return kMinProgressWidth;
  size_t widest = 0;
  for (const auto& label : labels_) widest = std::max(widest, MeasureText(label));
  if (IsButtonPair(buttons_)) return 3 * (std::clamp<size_t>(widest, 2, kMaxPairLabelWidth) + 1);
  return labels_.size() * (widest + 2) + 2;
}

void MsgBox::DrawButtons(size_t row) const {
  for (size_t i = 0; i < labels_.size(); ++i) {
    const std::u16string_view label = labels_[i];
    const uint8_t attribute = i == selected_ || labels_.size() == 1 ? EFI_WHITE : Attribute();
    if (IsButtonPair(buttons_)) {
      DrawString(column_ + (i + 1) * (width_ / 3) - 2, row, CutToWidth(label, kMaxPairLabelWidth),
                 attribute);
    } else {
      const size_t slot = (width_ - 2) / labels_.size();
      const size_t start = column_ + 1 + i * slot;
      DrawAlignedString(start, start + slot, row, Justify::Centre, CutToWidth(label, slot),
                        attribute);
    }
  }
}

void MsgBox::DrawProgress(size_t row) const {
  const std::u16string figure = FormatText(u"%d", percent_) + u"%";
  DrawString(column_ + width_ / 2 - figure.size() / 2, row - 1, figure, Attribute());
  DrawRepeated(column_ + 1, row, CountProgressCells(percent_, width_ - 2), Glyph::kBlock,
               EFI_CYAN | background_);
}

void MsgBox::Choose() {
  Request({CONTROL_CALLBACK_DATA::Kind::Choose, static_cast<uint32_t>(selected_)});
}

uint8_t ShowMsgBox(const MESSAGE_BOX_RECORD& record, uint8_t type) {
  MsgBox box;
  const EFI_HII_HANDLE strings = record.hiiHandle != nullptr ? record.hiiHandle : kOwnStrings;
  const EFI_STATUS status = box.Open(
      {GetHiiStringById(strings, record.titleId), GetHiiStringById(strings, record.textId), type});
  return IsError(status) ? kNoAnswer : box.Ask();
}

bool ConfirmMessageBox(const MESSAGE_BOX_RECORD& record) { return ShowMsgBox(record, kYesNo) == 0; }
