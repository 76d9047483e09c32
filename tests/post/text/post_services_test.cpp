/*
 * Calls the members of gPostServices on a simulated machine and checks their status, their output
 * and the screen they leave. A dialog that waits for keys is started through Show, which puts its
 * result in the shared status; Close then presses the keys, waits for the end and compares the
 * screen with the snapshot taken by the constructor. Show therefore has to come before Close, and
 * status counts only after it. Calls that return without waiting are made directly.
 */
#include "post/services/post_services.h"

#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "engine/model/post_status.h"
#include "post/console/console.h"
#include "tests/post/post_test.h"
#include "tests/sim/core/secret_watch.h"

namespace {

using namespace std::chrono_literals;
using namespace MessageBoxType;
using State = PostMenuItemState;
namespace key = sim::key;

class PostServices : public PostTest {
 protected:
  // The snapshot is taken last and has a message in it, so a dialog that restores a blank screen
  // is noticed too.
  PostServices() {
    machine.console.OfferModes({{100, 31}});
    StartBoard();
    post.WritePostMessage(u"Beneath");
    beneath_ = machine.console.Text();
  }

  // The dialog runs as a job while the test presses keys. Whatever it captures by reference must
  // live until Close has returned.
  void Show(const std::function<EFI_STATUS()>& dialog) {
    machine.Start([this, dialog] { status = dialog(); });
  }

  // Every dialog must end with these keys, and leave the screen as it was.
  EFI_STATUS Close(const std::vector<sim::Key>& keys) {
    for (const sim::Key pressed : keys) machine.Press(pressed);
    EXPECT_TRUE(machine.Finish(1s));
    EXPECT_EQ(machine.console.Text(), beneath_);
    return status;
  }

  static uint16_t Id(const std::u16string& text) {
    return NewHiiStringAllLanguages(gHiiHandle, text);
  }

  void ShowMenu(std::vector<POST_MENU_ITEM>& items) {
    // Before this status is set, ShowPostMenu answers EFI_NOT_READY.
    gPostStatus = PostStatus::InPostFlow;
    Show([&] {
      return post.ShowPostMenu(nullptr, Id(u"Menu"), Id(u"Help"), items.data(), items.size(),
                               &selection);
    });
  }

  const PostServicesProtocol& post = gPostServices;
  EFI_STATUS status = EFI_NOT_STARTED;
  uint8_t answer = 0xFF;
  uint16_t selection = 0;
  std::string beneath_;
};

TEST_F(PostServices, MessageBoxGivesTheChosenButtonAndOneForEsc) {
  // Two Rights on two buttons stay on the second, since the focus does not wrap. Esc gives 1 even
  // for a box without buttons.
  const struct {
    uint8_t type;
    std::vector<sim::Key> keys;
    int answer;
  } cases[] = {
      {kOkCancel, {key::Enter}, 0},
      {kOkCancel, {key::Right, key::Right, key::Enter}, 1},
      {kYesNo, {key::Right, key::Left, key::Enter}, 0},
      {kOkCancel, {key::Esc}, 1},
      {kOk, {key::Right, key::Enter}, 0},
      {kNoButtons, {key::Enter, key::Esc}, 1},
  };
  // Without a blank to break at, 120 letters are cut at the width of the box: two lines of 43 and
  // a rest of 34.
  const std::u16string text(120, u'w');
  for (const auto& c : cases) {
    Show([&] { return post.ShowGraphicsMessageBox(u"Title", text.c_str(), c.type, &answer); });
    EXPECT_TRUE(machine.console.Shows("│" + std::string(43, 'w') + "│"));
    EXPECT_EQ(Close(c.keys), EFI_SUCCESS);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST_F(PostServices, ButtonsStayInsideTheBoxOfAShortText) {
  Show([&] { return post.ShowGraphicsMessageBox(u"", u"?", kOkCancel, nullptr); });
  EXPECT_TRUE(machine.console.Shows("│    Ok     Cancel  │"));
}

TEST_F(PostServices, TextIsJustifiedAsTheTypeSaysAndLeftForAnUnknownWay) {
  // The longer line has 19 characters and the box is 21 wide inside, so ab leaves 19 blanks.
  // Centred, 9 of them go before it and 10 after. The unknown value 0x30 is laid out like kLeft.
  const struct {
    uint8_t justify;
    std::string line;
  } cases[] = {
      {kCentred, "│         ab          │"},
      {kLeft, "│ab                   │"},
      {kRight, "│                   ab│"},
      {0x30, "│ab                   │"},
  };
  for (const auto& [justify, line] : cases) {
    const uint8_t type = kOk | justify;
    Show([&] {
      return post.ShowGraphicsMessageBox(u"", u"Longer line of text\nab", type, nullptr);
    });
    EXPECT_TRUE(machine.console.Shows(line)) << int{justify};
    Close({key::Enter});
  }
}

TEST_F(PostServices, CustomButtonsAndHotKeys) {
  const uint16_t labels[] = {Id(u"One"), Id(u"Two"), Id(u"Three"), 0, 0};
  const KEY_HOT hotKey{SCAN_F5, 0, 0};
  KEY_HOT pressed{};
  const auto box = [&](uint8_t type, uint16_t count) {
    return post.ShowMessageBoxEx(u"T", u"Text", nullptr, 4, type, labels, count, &hotKey, 1,
                                 &answer, &pressed);
  };
  // Refused calls put up no box to wait for, so they need no Show.
  EXPECT_EQ(box(kCustom | kLeft, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(box(kCustom | kLeft, 5), EFI_UNSUPPORTED);
  EXPECT_EQ(post.ShowGraphicsMessageBox(u"T", u"Text", kCustom, &answer), EFI_INVALID_PARAMETER);

  Show([&] { return box(kCustom, 3); });
  EXPECT_EQ(machine.console.AttributeAt(*machine.console.Find("Two")), 0x4F);
  // Three Rights on three buttons stop at index 2; a wrap would have come back to 0.
  Close({key::Right, key::Right, key::Right, key::Enter});
  EXPECT_EQ(answer, 2);
  Show([&] { return box(kCustom, 3); });
  // F4 is not in the hot key list and is ignored. F5 closes the box and is handed back through
  // pressed.
  Close({key::F4, key::F5});
  EXPECT_EQ(pressed.scanCode, SCAN_F5);
}

TEST_F(PostServices, ABoxWithoutMemoryIsAnError) {
  // The boxes need a block larger than this limit, and without it they must return an error
  // instead of waiting for a key.
  machine.pool.FailLargerThan(4096);
  EXPECT_EQ(post.ShowInfoBox(u"T", u"Text", 0, nullptr), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(post.ShowMessageBoxEx(u"T", u"Text", nullptr, 0, kOk, nullptr, 0, nullptr, 0, nullptr,
                                  nullptr),
            EFI_OUT_OF_RESOURCES);
}

TEST_F(PostServices, InfoAndProgressBoxesStayUntilTheirTime) {
  EFI_EVENT timer = nullptr;
  EXPECT_EQ(post.ShowInfoBox(u"T", u"Two seconds", 2, &timer), EFI_SUCCESS);
  EXPECT_TRUE(machine.console.Shows("Two seconds"));
  gBS->Stall(2'100'000);
  EXPECT_EQ(machine.console.Text(), beneath_);

  using enum ProgressBoxAction;
  void* box = nullptr;
  KEY_HOT pressed{};
  EXPECT_EQ(post.ShowProgressBox(Open, u"T", u"", u"", 0, nullptr, nullptr), EFI_INVALID_PARAMETER);
  // The string with Wait is destroyed at the end of this statement, so the later update, which
  // passes no text for it, cannot rely on the caller's pointer.
  post.ShowProgressBox(Open, u"T", u"Copying files now.", std::u16string(u"Wait").c_str(), 0, &box,
                       nullptr);
  // Queued beforehand, because the update picks up a waiting key and returns without waiting for
  // one.
  machine.keyboard.Queue(key::Esc);
  post.ShowProgressBox(Update, nullptr, u"Half", nullptr, 50, &box, &pressed);
  // At 50 percent, 10 of the 20 cells of the bar are filled. Wait was passed as null in the update
  // and must still be there.
  for (const char* text : {"Half", "─50%─", "│██████████          │", " Wait "}) {
    EXPECT_TRUE(machine.console.Shows(text)) << text;
  }
  EXPECT_EQ(pressed.scanCode, SCAN_ESC);
  EXPECT_EQ(post.ShowProgressBox(Close, nullptr, nullptr, nullptr, 0, &box, nullptr), EFI_SUCCESS);
  EXPECT_EQ(machine.console.Text(), beneath_);

  post.ShowInfoBox(u"T", u"For good", 0, nullptr);
  EXPECT_TRUE(machine.console.Shows("For good"));
}

TEST_F(PostServices, MenuSkipsWhatCannotBeChosen) {
  std::vector<POST_MENU_ITEM> items = {{.stringId = kHiddenMenuItemId},
                                       {.stringId = Id(u"Grey"), .state = State::Greyed},
                                       {.stringId = Id(u"First")},
                                       {.stringId = 0},
                                       {.stringId = Id(u"Last"), .hotKey = {0, u'l', 0}}};
  EXPECT_EQ(post.ShowPostMenu(nullptr, 0, 0, items.data(), 5, &selection), EFI_NOT_READY);
  // The focus starts on 2, the first item that can be chosen. Down passes over the item without a
  // string to 4, Up wraps round to 4, and the hot key chooses 4 without Enter.
  const std::pair<std::vector<sim::Key>, int> cases[] = {
      {{key::Enter}, 2}, {{key::Down, key::Enter}, 4}, {{key::Up, key::Enter}, 4}, {{u'l'}, 4}};
  for (const auto& [keys, chosen] : cases) {
    selection = 999;
    ShowMenu(items);
    EXPECT_EQ(Close(keys), EFI_SUCCESS);
    EXPECT_EQ(selection, chosen);
  }

  // A hidden and a greyed item leave nothing to choose: the menu opens, ignores Enter and ends on
  // Esc. With the hidden item alone it returns without any key.
  items.resize(2);
  ShowMenu(items);
  EXPECT_EQ(Close({key::Down, key::Up, key::Enter, key::Esc}), EFI_ABORTED);
  items.resize(1);
  ShowMenu(items);
  EXPECT_EQ(Close({}), EFI_UNSUPPORTED);
}

TEST_F(PostServices, MenuScrollsAndFollowsItsCallbacks) {
  static std::vector<POST_MENU_ITEM> items;
  for (char16_t c = u'A'; c <= u'Z'; ++c) items.push_back({.stringId = Id({u'-', c, u'-'})});
  items[0].callback = [](uint64_t, void*, uint16_t* index) { items[*index].state = State::Greyed; };
  items.push_back({.stringId = 2, .hotKey = {SCAN_F10, 0, 0}, .state = State::HiddenExit});
  ShowMenu(items);
  EXPECT_TRUE(machine.console.Shows("▼") && !machine.console.Shows("-Z-"));
  // The callback greys A and the menu stays open. Up then wraps to Z and scrolls there.
  machine.Press({key::Enter, key::Up});
  EXPECT_TRUE(machine.console.Shows("-Z-") && !machine.console.Shows("-A-"));
  // With a HiddenExit item in the list Esc does not end the menu, so Up still moves from Z at 25
  // to Y at 24. F10 then aborts, and selection names the focused item, not the exit item at 26.
  EXPECT_EQ(Close({key::Esc, key::Up, key::F10}), EFI_ABORTED);
  EXPECT_EQ(selection, 24);
}

TEST_F(PostServices, TextEntryFiltersHidesAndForgets) {
  const sim::SecretWatch watch(u"s3cr!t");
  char16_t pin[5] = u"old";
  char16_t secret[7] = {};
  TEXT_ENTRY_ITEM items[] = {{Id(u"PIN"), 4, TextEntryType::Digits, 0, {}, pin},
                             {Id(u"Secret"), 6, TextEntryType::Validated, 1, {}, secret}};
  const auto entry = [&] {
    return post.ShowTextEntryBox(gHiiHandle, Id(u"Sign in"), items, 2,
                                 [](size_t, size_t c, const char16_t*) { return c != u'.'; });
  };
  Show(entry);
  // Typed text reaches the caller's buffers only when the box is accepted, so pin keeps its old
  // content.
  EXPECT_EQ(Close({u'1', key::Esc}), EFI_ABORTED);
  EXPECT_EQ(std::u16string_view(pin), u"old");

  Show(entry);
  // The digit field keeps 1, 2 and 9, loses the 9 to the backspace and takes 3. The second field
  // loses the dot to the callback and is full after six characters, so the word more is dropped.
  machine.Type(u"1a!/.-29\b3\rs3.cr!tmore");
  EXPECT_TRUE(machine.console.Shows("   PIN  [123 ]"));
  EXPECT_TRUE(machine.console.Shows("Secret  [******]"));
  EXPECT_TRUE(machine.console.Mode().CursorVisible);
  EXPECT_EQ(Close({key::Enter}), EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(pin), u"123");
  EXPECT_EQ(std::u16string_view(secret), u"s3cr!t");
  EXPECT_EQ(watch.FreedCopies(), 0u);
  EXPECT_FALSE(machine.console.Mode().CursorVisible);
}

TEST_F(PostServices, LogoScreenMembers) {
  constexpr uint32_t kGrey = 0xC0C0C0;
  EXPECT_EQ(post.CreateProgressBar(0, 700, 100, 10, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(post.UpdateProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(post.DrawQuietBootText(u"Hi", 0, 0, 0, {}, {}), EFI_UNSUPPORTED);

  gLogoShown = true;
  // 100 pixels over 7 steps give 14 whole pixels each. The first step ends at x = 13 and the
  // seventh at 7 * 14 - 1 = 97; the two pixels left over stay black.
  post.CreateProgressBar(0, 700, 100, 10, 7);
  ShowProgressBarOnLogoScreen();
  EXPECT_EQ(machine.display.PixelAt(13, 705), kGrey);
  EXPECT_EQ(machine.display.PixelAt(14, 705), 0u);
  EXPECT_EQ(machine.display.PixelAt(97, 705), kGrey);
  EXPECT_EQ(machine.display.PixelAt(98, 705), 0u);
  EXPECT_EQ(post.DrawQuietBootText(u" ", 200, 600, 0, {}, {.Blue = 255}), EFI_SUCCESS);
  EXPECT_EQ(machine.display.PixelAt(200, 600), 0x0000FFu);

  EXPECT_EQ(post.ShowPostScreen(), EFI_SUCCESS);
  EXPECT_EQ(machine.display.PixelAt(13, 705), 0u);
  // The first call has already left the logo screen, so the second has nothing to leave.
  EXPECT_EQ(post.ShowPostScreen(), EFI_UNSUPPORTED);
}

TEST_F(PostServices, PostTextMembers) {
  EXPECT_EQ(post.SetTextCursor(100, 0), EFI_UNSUPPORTED);
  post.SetTextCursor(5, 20);
  post.SetTextAttribute(0x4E);
  EXPECT_EQ(post.AppendPostMessage(u"no", 0), EFI_UNSUPPORTED);
  post.AppendPostMessage(u"here", 1);
  EXPECT_EQ(machine.console.Find("here"), (sim::TextPosition{5, 20}));
  EXPECT_EQ(machine.console.AttributeAt({5, 20}), 0x4E);
  size_t column = 0;
  size_t row = 0;
  post.GetTextCursor(&column, &row);
  // The four letters move the column from 5 to 9; the refused message before them moved nothing.
  EXPECT_EQ((sim::TextPosition{column, row}), (sim::TextPosition{9, 20}));
}

TEST_F(PostServices, AnOverrideTakesTheDialogsOver) {
  static PostServicesOverrideProtocol other{};
  other.Initialize = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; };
  other.SetStateItem = [](uint32_t, uint8_t, void*, void*) { return EFI_SUCCESS; };
  // Returns its argument as the status, so a result of 42 shows both that the override was called
  // and that the seconds reached it.
  other.ShowInfoBox = [](const char16_t*, const char16_t*, size_t seconds, EFI_EVENT*) {
    return EFI_STATUS{seconds};
  };
  machine.handles.Install(&other);
  EXPECT_EQ(post.ShowInfoBox(u"T", u"Text", 42, nullptr), 42u);
  gST->ConOut = nullptr;
  EXPECT_EQ(post.ShowInfoBox(u"T", u"Text", 42, nullptr), EFI_NOT_READY);
}

}  // namespace
