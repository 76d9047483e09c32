#include "engine/model/setup_run.h"
#include "platform/protocols/password_events.h"
#include "platform/protocols/post_services.h"
#include "platform/runtime/sha256.h"
#include "post/passwords/password_prompt.h"
#include "post/passwords/stored_passwords.h"
#include "tests/post/post_test.h"

namespace {

using namespace std::chrono_literals;
using sim::Bytes;
using sim::Pack;
namespace key = sim::key;

Bytes Encoded(std::u16string_view password) {
  return sim::ToBytes(EncodePassword(password, sizeof(PasswordField)).View());
}

class PostPasswordTest : public PostTest {
 protected:
  PostPasswordTest() {
    machine.console.OfferModes({{100, 31}});
    AddSystem(1, "os");
  }

  void Enter(std::u16string_view text) {
    machine.Type(text);
    machine.Press(key::Enter);
  }

  Bytes SystemAccess() {
    return machine.variables.Get(u"SystemAccess", UVO_SYSTEM_ACCESS_VARIABLE_GUID);
  }
};

TEST_F(PostPasswordTest, UserPasswordAloneGivesFullAccess) {
  SetPasswords(Pack(u"ABC"), {});
  PowerOn();
  EXPECT_EQ(machine.console.Row(13), std::string(37, ' ') + "┌─Enter Password───────┐");
  EXPECT_EQ(machine.console.CharacterAt({60, 17}), u'┘');
  EXPECT_EQ(machine.console.AttributeAt({37, 13}), 0x1F);

  machine.Type(std::u16string(21, u'x'));
  EXPECT_EQ(machine.console.Find(std::string(20, '*') + " │"), (sim::TextPosition{39, 15}));
  EXPECT_EQ(machine.console.Mode().CursorColumn, 58);
  machine.Press(key::Esc, 4);  // costs no try
  machine.Type(u"abx");
  machine.Press(key::Backspace);
  Enter(u"c");

  EXPECT_EQ(Started(), Names{"os"});
  EXPECT_EQ(SystemAccess(), Bytes{0});
  EXPECT_FALSE(machine.console.Shows("Enter Password"));
}

TEST_F(PostPasswordTest, UserPasswordBesideAnAdministratorsKeepsSetupShut) {
  SetPasswords(Encoded(u"Sesame42"), Encoded(u"root"));
  SetTimeout(5);
  const sim::SecretWatch watch(u"SESAME42");
  PowerOn();
  Enter(u"SESAME42");
  machine.Press(key::Delete);
  machine.Finish();

  EXPECT_EQ(Started(), Names{"os"});
  EXPECT_EQ(SystemAccess(), Bytes{1});
  EXPECT_EQ(machine.handles.TimesInstalled(kUserAccessEventGuid), 1u);
  EXPECT_EQ(watch.FreedCopies(), 0u);
}

TEST_F(PostPasswordTest, ThreeWrongTriesStopTheMachine) {
  SetPasswords(Pack(u"ABC"), {});
  PowerOn();
  for (std::u16string_view wrong : {u"", u"ab"}) {
    Enter(wrong);
    EXPECT_EQ(machine.console.Find("Invalid Password"), (sim::TextPosition{39, 15}));
    machine.Press(key::Enter);
    EXPECT_FALSE(machine.console.Shows("Invalid"));
  }
  Enter(u"abcd");
  EXPECT_EQ(machine.handles.TimesInstalled(UVO_PASSWORD_FAILED_EVENT_GUID), 1u);

  machine.Press(key::Enter);
  Enter(u"abc");
  EXPECT_FALSE(machine.Finish(5s));
  EXPECT_TRUE(machine.console.Shows("Invalid Password"));
  EXPECT_EQ(Started(), Names{});
}

TEST_F(PostPasswordTest, AdministratorPasswordIsAskedForAtSetupOnly) {
  SetPasswords({}, Encoded(u"root"));
  StartBoard();
  EXPECT_EQ(gAccessLevel, AccessLevel::None);

  machine.Start(CheckSetupPassword);
  Enter(u"");  // equal to the user's empty field
  EXPECT_TRUE(machine.console.Shows("Invalid Password"));
  machine.Press(key::Enter);
  Enter(u"Root");
  EXPECT_TRUE(machine.Finish());
  EXPECT_EQ(gAccessLevel, AccessLevel::Administrator);
}

TEST_F(PostPasswordTest, BoardMayWaiveTheCheckUnlessTheVariableDemandsIt) {
  PasswordStateProtocol state{.waiveCheck = 1};
  machine.handles.Install(&state);
  SetPasswords(Pack(u"ABC"), {});
  StartBoard();
  EXPECT_FALSE(machine.console.Shows("Enter Password"));

  machine.variables.Set(u"CheckUserPSW", UVO_CHECK_USER_PASSWORD_VARIABLE_GUID, {1});
  machine.Start(CheckUserPasswordOnPost);
  EXPECT_TRUE(machine.console.Shows("Enter Password"));
}

TEST_F(PostPasswordTest, OverrideGetsTheStateAndTakesOverTheCheck) {
  static std::vector<uint32_t> items;
  PostServicesOverrideProtocol other{};
  other.Initialize = sim::kAnswer<EFI_SUCCESS>;
  other.SetStateItem = [](uint32_t item, uint8_t, void*, void*) {
    items.push_back(item);
    return EFI_SUCCESS;
  };
  other.CheckPassword = [](uint32_t forSetup, size_t* attempts, size_t) -> uint32_t {
    EXPECT_EQ(forSetup, 0u);
    EXPECT_EQ(*attempts, 3u);
    EXPECT_THAT(items, testing::ElementsAre(0, 3, 4, 5, 6, 7, 8, 9, 12, 13));
    return 1;
  };
  machine.handles.Install(&other);
  SetPasswords(Pack(u"ABC"), {});
  StartBoard();
  EXPECT_EQ(gAccessLevel, AccessLevel::User);
  EXPECT_EQ(machine.console.transcript, "");
}

// The console's TestString refuses Russian text. The prompt is in English where the font has no
// Russian glyphs either; where it has, the console draws them although TestString knows fewer.
class RussianPromptTest : public PostPasswordTest {
 protected:
  void ExpectPrompt(bool fontHasGlyphs, std::string_view title, std::string_view wrong) {
    const std::u16string russian = u"ВведитпарольНвный";
    SetGlobal(u"PlatformLang", Pack("ru-RU"));
    machine.console.refusedCharacters = russian;
    machine.hiiPictures.missingGlyphs = fontHasGlyphs ? u"" : russian;
    SetPasswords(Pack(u"ABC"), {});
    PowerOn();
    EXPECT_EQ(machine.console.Find(std::string(title)), (sim::TextPosition{39, 13}));
    Enter(u"x");
    EXPECT_EQ(machine.console.Find(std::string(wrong)), (sim::TextPosition{39, 15}));
  }
};

TEST_F(RussianPromptTest, IsInEnglishWhereNeitherConsoleNorFontHasTheGlyphs) {
  ExpectPrompt(false, "Enter Password", "Invalid Password");
}

TEST_F(RussianPromptTest, KeepsItsLanguageWhereTheFontHasTheGlyphs) {
  ExpectPrompt(true, "Введите пароль", "Неверный пароль");
}

// Each wide glyph takes two columns of the frame, and the console is told so.
TEST_F(PostPasswordTest, TheFrameIsWholeAroundWideText) {
  SetGlobal(u"PlatformLang", Pack("zh-CN"));
  SetPasswords(Pack(u"ABC"), {});
  PowerOn();
  EXPECT_EQ(machine.console.Find("┌─输入密码─"), (sim::TextPosition{37, 13}));
  EXPECT_EQ(machine.console.Find("输入密码"), (sim::TextPosition{39, 13}));
  Enter(u"x");
  EXPECT_EQ(machine.console.Find("密码无效"), (sim::TextPosition{39, 15}));
  for (size_t row = 13; row <= 17; ++row) {
    const char16_t edge = row == 13 ? u'┐' : row == 17 ? u'┘' : u'│';
    EXPECT_EQ(machine.console.CharacterAt({60, row}), edge) << row;
    EXPECT_EQ(machine.console.CharacterAt({61, row}), u' ') << row;
  }
}

// Stored passwords outlive a firmware update, so the encoding must never change.
TEST_F(PostPasswordTest, EncodingIsTheIteratedDigestOfTheUpperCaseText) {
  EXPECT_EQ(Encoded(u"abc"), (Bytes{0x69, 0x81, 0x83, 0xF3, 0x7E, 0x92, 0x42, 0x7E, 0xA5, 0xBC,
                                    0xB9, 0xB8, 0xC3, 0xD5, 0xDE, 0xC5, 0x04, 0xFC, 0x40, 0x5E,
                                    0xAE, 0xE4, 0xFA, 0x14, 0x24, 0x18, 0xF1, 0x16, 0x98, 0xA3,
                                    0xE5, 0xF3, 0xB2, 0xEE, 0xD6, 0xEE, 0x21, 0xB5, 0x5D, 0xC3}));
  EXPECT_EQ(Encoded(u""), Bytes(40));
  EXPECT_FALSE(MatchesStoredPassword(u"abd", Encoded(u"abc")));
}

TEST(Sha256Test, PadsAcrossTheBlockBoundary) {
  const std::pair<size_t, uint32_t> firstWordByLength[] = {
      {0, 0x42C4B0E3}, {55, 0xF890439F}, {56, 0xA43954B3}, {64, 0xFE54E0FF}, {130, 0x474F3C1E}};
  for (const auto& [length, word] : firstWordByLength) {
    EXPECT_EQ(sim::Unpack<uint32_t>(Sha256(Bytes(length, 'a'))), word) << length;
  }
}

}  // namespace
