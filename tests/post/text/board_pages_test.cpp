// The text-mode application over the reference board's own forms.
#include "engine/base/hii_strings.h"
#include "engine/boot_options/boot_options.h"
#include "engine/forms/question_copies.h"
#include "engine/model/setup_run.h"
#include "engine/values/variable_cache.h"
#include "engine/values/variable_indices.h"
#include "pages/text_overrides/text_overrides.h"
#include "platform/protocols/setup_variables.h"
#include "post/drive_security/drive_security.h"
#include "post/passwords/stored_passwords.h"
#include "post/text/objects/setup_hot_keys.h"
#include "tests/post/text/text_application_test.h"
#include "tests/sim/core/secret_watch.h"

namespace {

using namespace std::chrono_literals;
namespace key = sim::key;

class BoardPages : public TextApplicationTest {
 protected:
  using TextApplicationTest::TextApplicationTest;

  void Open(std::u16string title, const std::string& boardOptions = {}) {
    StartBoard(boardOptions);
    Show(title);
  }

  // The title is captured by value because Run keeps the function in the job it starts. The search
  // result is used unchecked, so a live page with exactly this title must exist.
  void Show(std::u16string title) {
    Run([title] {
      return std::ranges::find_if(gPageList,
                                  [&](const auto& page) {
                                    return page->IsLive() &&
                                           GetHiiStringById(page->hiiHandle, page->titleId) ==
                                               title;
                                  })
          ->get();
    });
  }

  // An edit that ends may write its field to the clock, so the time is set again after the first
  // Space, and the second Space draws it.
  void SetClock(const EFI_TIME& time) {
    machine.rtc.Set(time);
    machine.Press(key::Space);  // Ends any edit, and redraws.
    machine.rtc.Set(time);
    machine.Press(key::Space);
  }

  // The click goes to wherever the text is found, so this does not depend on the screen size. The
  // application has ended afterwards, so no key may follow.
  void SaveThroughTheKeyHelp() {
    Point(*machine.console.Find("F4: Save & Exit"), PointerEvent::Click);
    EXPECT_TRUE(Shows("Save configuration and exit?"));
    machine.Press(key::Enter);
    EXPECT_TRUE(machine.Finish(1s));
    EXPECT_TRUE(gChangesSaved);
  }
};

TEST_F(BoardPages, TabsAndSubPagesLeadBackToWhereTheyBegan) {
  Open(u"Main");
  const Page* const main = GetCurrentTextPage();
  EXPECT_TRUE(Shows(" Main  Tuning  Advanced "));
  Focus("Security");
  EXPECT_TRUE(Shows("Setup, power-on and drive"));
  machine.Press(key::Enter);
  EXPECT_TRUE(Shows("Administrator Password"));
  EXPECT_FALSE(Shows(" Advanced "));
  machine.Press({key::Right, key::Esc, key::Esc});
  EXPECT_EQ(GetCurrentTextPage(), main);

  size_t tabs = 0;
  // The loop starts on the main page, so the first Right comes before the test for being back. The
  // limit stops it at the twelfth pass if Right never leads back there.
  do {
    machine.Press({key::Right, key::End, key::Home, key::Up});
    ASSERT_LT(++tabs, 12u);
  } while (GetCurrentTextPage() != main);
  EXPECT_GT(tabs, 4u);
}

TEST_F(BoardPages, ATextIsEditedInAPopupAndSavedThroughTheKeyHelp) {
  Open(u"Main");
  Focus("Asset Tag");
  machine.Type(u"\rlost");
  machine.Press(key::Esc);
  EXPECT_EQ(Value(), "");
  EXPECT_FALSE(gResetRequired);
  machine.Type(u"\rRack");
  // Shift+Tab neither ends the edit nor adds a character. The x is taken back by the backspace,
  // which leaves Rack 7.
  machine.Press(key::Tab.With(EFI_LEFT_SHIFT_PRESSED));
  machine.Type(u" 7x\b\r");
  EXPECT_EQ(Value(), "Rack 7");
  SaveThroughTheKeyHelp();
  const sim::Bytes setup = machine.variables.Get(u"Setup", UVO_SETUP_VARIABLE_GUID);
  EXPECT_FALSE(std::ranges::search(setup, sim::Pack(u"Rack 7")).empty());
}

TEST_F(BoardPages, ASubmenuBootsItsEntryUnlessAResetIsDue) {
  AddFailing(1, "first");
  AddFailing(2, "second");
  StartBoard();
  LoadBootOptions();
  Show(u"Boot");
  machine.Press(key::End);
  ASSERT_TRUE(SetConditionValue(Focused()->Info(), 1));
  machine.Press(key::Enter);
  EXPECT_EQ(Started(), Names{"second"});

  gResetRequired = true;
  machine.Press(key::Enter);
  EXPECT_TRUE(Shows("Save configuration and reset?"));
  EXPECT_EQ(Started(), Names{"second"});
}

TEST_F(BoardPages, ASubmenuLaunchesItsFileOrSaysThatItCannot) {
  Open(u"Exit");
  Focus("Launch EFI Shell");
  machine.Press(key::Enter);
  const std::string warning = sim::ToUtf8(GetString(StringId::Warning));
  EXPECT_TRUE(Shows(warning));
  machine.Press(key::Enter);

  // The drive arrives while the page is open, so the file has to be looked for when Enter is
  // pressed and not when the page is built.
  machine.AddUsbDrive().AddFile(u"\\Shellx64.efi", machine.images.RegisterApplication("shell"));
  machine.Press(key::Enter);
  EXPECT_EQ(Started(), Names{"shell"});
  EXPECT_FALSE(Shows(warning));
  EXPECT_TRUE(Shows("Launch EFI Shell"));
}

class NarrowBoardPages : public BoardPages {
 protected:
  NarrowBoardPages() : BoardPages({80, 24}) {}
};

TEST_F(NarrowBoardPages, TheKeyHelpSavesOnTheSmallScreenToo) {
  Open(u"Main");
  SaveThroughTheKeyHelp();
}

TEST_F(BoardPages, SetupHotKeysReachTheirHandlers) {
  static int calls = 0;
  // The handler reaches calls without a capture because that is static. The entry names F10 with
  // no shift state, so Shift+F10 does not match and two keys give one call.
  static constexpr SETUP_HOT_KEY kKeys[] = {{{SCAN_F10, 0, 0}, [] { ++calls; }}};
  gSetupHotKeys = kKeys;
  Open(u"Main");
  machine.Press({key::F10.With(EFI_LEFT_SHIFT_PRESSED), key::F10});
  EXPECT_EQ(calls, 1);
}

TEST_F(BoardPages, SteppingADateKeepsItOneThatTheClockTakes) {
  Open(u"Main");
  Focus("System Date");
  // The field counts from the left: 0 is the month, 1 the day, 2 the year. A month stepped up from
  // 01/31 lands on 02/01, one stepped down from 03/31 on 02/29, the last day there is. The day
  // wraps inside its month, and the year stops at 1900 and 9999.
  const struct {
    EFI_TIME from;
    int field;
    char16_t key;
    const char* shown;
  } cases[] = {
      {{2018, 1, 1}, 2, u'+', "[Tuesday 01/01/2019]"},
      {{2019, 1, 31}, 0, u'+', "[Friday 02/01/2019]"},
      {{2020, 3, 31}, 0, u'-', "[Saturday 02/29/2020]"},
      {{2019, 4, 1}, 1, u'-', "[Tuesday 04/30/2019]"},
      {{9999, 12, 31}, 2, u'+', "[Friday 12/31/9999]"},
      {{1900, 12, 31}, 2, u'-', "[Monday 12/31/1900]"},
  };
  for (const auto& c : cases) {
    SetClock(c.from);
    machine.Press(key::Tab, c.field);
    machine.Press(c.key);
    // Completes three Tabs in each case, which brings the focus round to the month for the next
    // one: field 2 takes two before the step and one after it.
    machine.Press(key::Tab, 3 - c.field);
    EXPECT_EQ(Value(), c.shown);
  }
}

TEST_F(BoardPages, TypedTimeIsCommittedWithoutSettingTheClockBack) {
  Open(u"Main");
  Focus("System Time");
  SetClock({2019, 1, 1, 23, 10, 0});
  machine.Type(u"+\t73");
  EXPECT_EQ(Value().substr(0, 7), "[00:73:");
  machine.Press({key::Esc, u'4', u'5'});
  machine.RunFor(30s);
  machine.Press(key::Tab);
  EXPECT_EQ(machine.rtc.Now().Minute, 45);
  // Thirty seconds pass during the edit. Committing the minute must leave the running seconds
  // alone and not write back those from its start.
  EXPECT_GE(machine.rtc.Now().Second, 30);
}

TEST_F(BoardPages, OnceSetupWasEnteredDatesAndNumericsAreNotDrawn) {
  InstallVendorFrameworkCallbacks();
  Open(u"Main");
  EXPECT_FALSE(Shows("System Date"));
  Focus("System Time");
  SetClock({2019, 1, 1, 5, 10, 0});
  // A third digit pushes the first one out, so 123 becomes 23. Minute 99 is refused, which leaves
  // 10.
  machine.Type(u"123\t99\t");
  EXPECT_EQ(Value().substr(0, 7), "[23:10:");
  // The date is not drawn, yet it still takes the focus and the key: January becomes February.
  machine.Press({key::Up, u'+'});
  EXPECT_EQ(machine.rtc.Now().Month, 2);
}

TEST_F(BoardPages, ASetupPasswordIsSetChangedOnlyByItsOwnerAndCleared) {
  Open(u"Security");
  // Created before any typing, so that it can tell at the end whether freed memory still holds the
  // password.
  const sim::SecretWatch watch(u"SESAME");
  const auto expectBox = [&](std::u16string_view keys, const char* text) {
    machine.Type(keys);
    EXPECT_TRUE(Shows(text)) << text;
    machine.Press(key::Enter);
  };
  Focus("Administrator Password");
  expectBox(u"\r\r", "Invalid Password");
  expectBox(u"\rab\r", "Invalid Input Range");
  expectBox(u"\rsesame\rsesamf\r", "Invalid Password");
  EXPECT_EQ(GetPasswordInstalledState(), 0u);

  // The two entries differ only in case and still match.
  machine.Type(u"\rsesame\rSESAME\r");
  EXPECT_EQ(GetPasswordInstalledState(), kAdminPasswordInstalled);
  EXPECT_TRUE(
      std::ranges::search(gVariableCache.View(kPasswordVariable), BytesOf(u"SESAME")).empty());
  expectBox(u"\rwrong\r", "Invalid Password");
  expectBox(u"\rSesame\r\r", "Clear Old Password. Continue?");
  EXPECT_EQ(GetPasswordInstalledState(), 0u);
  EXPECT_EQ(watch.FreedCopies(), 0u);
}

TEST_F(BoardPages, ADrivePasswordIsCheckedAndGoesToTheDriveAlone) {
  Open(u"Drive Security", "security-drive");
  SelectHddSecurityDrive(0);
  machine.Press(key::Space);
  const auto cached = [] {
    return sim::Unpack<IDE_SEC_DEV>(gVariableCache.View(kDriveSecurityStatusVariable));
  };
  Focus("Set User Password");
  machine.Type(u"\rabc\rabc\r");
  EXPECT_TRUE(cached().enabled);
  EXPECT_EQ(cached().userPassword[0], 0);

  machine.Type(u"\rxyz\r");
  EXPECT_TRUE(Shows("Invalid Password"));
  // The first Enter closes the box and the second opens the question. Then abc is the old
  // password, the empty entry is the new one, and the last Enter confirms the removal.
  machine.Type(u"\r\rabc\r\r\r");
  EXPECT_FALSE(cached().enabled);

  machine.Type(u"\rabc\r");
  // Freezing between the two entries makes the drive refuse the password at the very end. The
  // cached status must not hold it after a failure either.
  FreezeHddSecurity();
  machine.Type(u"abc\r");
  EXPECT_TRUE(Shows("The drive did not accept"));
  machine.Press(key::Enter);
  EXPECT_EQ(cached().userPassword[0], 0);
}

}  // namespace
