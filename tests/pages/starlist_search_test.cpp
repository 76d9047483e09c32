#include "engine/model/setup_data.h"
#include "engine/values/question_value.h"
#include "gui/core/desktop.h"
#include "gui/images/image_cache.h"
#include "pages/advanced/form_pages.h"
#include "pages/model/page_display.h"
#include "pages/questions/form_navigation.h"
#include "pages/starlist/starlist.h"
#include "platform/protocols/setup_variables.h"
#include "resources/skin_ids.h"
#include "tests/engine/form_driver.h"
#include "tests/pages/setup_test.h"

namespace {

using namespace sim::key;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

class Starlist : public SetupTest {
 protected:
  sim::Bytes Stored(std::u16string_view name) {
    return machine.variables.Get(name, ZELT_VARIABLE_GUID);
  }
  void StartWithoutFavourites() {
    machine.variables.Set(u"CheckFavDelAll", ZELT_VARIABLE_GUID, {1});
    StartSetup();
  }
};

TEST_F(Starlist, AFavouriteIsAddedOnceEditedOnItsTabAndSaved) {
  StartWithoutFavourites();
  OpenForm("Starlist");
  EXPECT_THAT(RowPrompts(), IsEmpty());
  machine.Press(F3);
  MoveFocusTo("Asset Tag");
  machine.Press({Enter, Enter});
  SaveScreenshot();
  machine.Press(Esc);
  EXPECT_THAT(RowPrompts(), ElementsAre("Asset Tag"));
  TypeInto("Asset Tag", u"lab7");
  OpenForm("Main");
  EXPECT_EQ(RowValue("Asset Tag"), "lab7");

  EXPECT_THAT(Stored(u"StarL"), IsEmpty());
  machine.Press({F10, Enter});
  EXPECT_EQ(Stored(u"StarL").size(), sizeof(STARLIST_ENTRY));
}

TEST_F(Starlist, TheDefaultsAreDeletedAndRecovered) {
  StartSetup();
  OpenForm("Starlist");
  const Texts defaults = RowPrompts();
  ASSERT_THAT(defaults, Not(IsEmpty()));
  machine.Press(F3);
  Click("Delete All");
  machine.Press(Esc);
  EXPECT_THAT(RowPrompts(), IsEmpty());
  EXPECT_THAT(Stored(u"CheckFavDelAll"), ElementsAre(1));

  machine.Press(F3);
  Click("Recover Default");
  Click("Tuning");
  Click("expand all");
  SaveScreenshot();
  Click("Exit (ESC)");
  EXPECT_EQ(RowPrompts(), defaults);
}

TEST_F(Starlist, AFavouriteLeadsToItsFormAndCanBeRemoved) {
  StartWithoutFavourites();
  machine.Press(F3);
  Click("Boot");
  MoveFocusTo("Fast Boot");
  machine.Press(Enter);
  Click("Fast Boot");
  machine.Press(F4);
  EXPECT_EQ(Focused(), "Fast Boot");
  EXPECT_TRUE(Shows("Boot Override"));

  machine.Press(F3);
  machine.Press({Tab, Delete});
  EXPECT_THAT(GetFavourites(), IsEmpty());
}

TEST_F(Starlist, TheHandGoesWithTheFavouriteUnderThePointer) {
  const auto shows = [](SkinImage image) {
    return GetDesktop().GetCursor()->GetView()->GetImage() ==
           GetImageCache().GetFirmwareImage(ZELT_GUI_IMAGE_PACKAGE_GUID,
                                            static_cast<uint32_t>(image));
  };
  StartWithoutFavourites();
  machine.Press(F3);
  Click("Boot");
  MoveFocusTo("Fast Boot");
  machine.Press(Enter);
  machine.Press({Esc, F3});
  const VIEW_POINT favourite = Locate("Fast Boot");
  machine.MovePointer(favourite.x, favourite.y);
  EXPECT_TRUE(shows(SkinImage::CursorHand));

  machine.Press({Tab, Delete});
  ASSERT_THAT(GetFavourites(), IsEmpty());
  EXPECT_TRUE(shows(SkinImage::CursorArrow));
}

TEST_F(Starlist, ASubmenuOpenedFromItsTabShowsTheWayBackToIt) {
  StartWithoutFavourites();
  OpenForm("Starlist");
  machine.Press(F3);
  Click("Advanced");
  MoveFocusTo("CPU Configuration");
  machine.Press(Enter);
  machine.Press(Esc);
  ASSERT_THAT(RowPrompts(), ElementsAre("CPU Configuration"));
  Activate("CPU Configuration");
  EXPECT_TRUE(Shows("Starlist\\CPU Configuration"));
  SaveScreenshot();
  EXPECT_FALSE(Shows("Advanced\\CPU Configuration"));
  Click("Starlist\\CPU Configuration");
  EXPECT_EQ(gCurrentFormId, 10003);

  OpenForm("Advanced", {"CPU Configuration"});
  EXPECT_TRUE(Shows("Advanced\\CPU Configuration"));
}

using Search = SetupTest;

TEST_F(Search, AShortOrFruitlessQueryIsExplained) {
  StartSetup();
  machine.Press(F9);
  machine.Type(u"a");
  machine.Press(Enter);
  EXPECT_TRUE(Shows("A query requires a minimum of two characters."));
  machine.Press({Enter, Esc, F9});
  machine.Type(u"zz");
  Click("OK");
  EXPECT_TRUE(Shows("Your Search 'ZZ' did not match any results."));
}

TEST_F(Search, AFoundRowIsEdited) {
  StartSetup();
  machine.Press(F9);
  machine.Type(u"boot");
  machine.Press(Enter);
  EXPECT_THAT(RowPrompts(), Contains("Fast Boot"));
  Choose("Boot Logo Display", "Disabled");
  SaveScreenshot();
  Click("Exit");
  OpenForm("Boot", {"Boot Configuration"});
  EXPECT_EQ(RowValue("Boot Logo Display"), "Disabled");
}

// A driver whose forms belong to the board's main form set, as a chipset's or a card's may, so that
// its questions can be favourites and be found. When the choice on its submenu is changed it asks
// for something to be done with that form: by default, to discard it.
class FormRequestDriver : public SetupTest {
 protected:
  static constexpr EFI_FORM_ID kPanelFormId = 20000;
  static constexpr EFI_FORM_ID kFormId = 20001;

  void StartWithDriver(
      EFI_BROWSER_ACTION action = EFI_BROWSER_ACTION_CHANGING,
      EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD) {
    using namespace ifr;
    const FormDriver::Strings strings = {
        {kPanelFormId, u"Panel"}, {kFormId, u"Lamp"}, {12, u"Indicators"}, {10, u"Lamp Colour"},
        {11, u"Lamp Blinks"},     {100, u"Amber"},    {101, u"Green"}};
    driver.emplace(
        FormSet(SECURE_BOOT_SETUP_FORMSET_GUID,
                {VarStore(1, kDriverGuid, "Lamp", 2),
                 Form(kPanelFormId, {Ask(IfrOp::Ref, {.id = 12, .store = 0}, {}, kFormId)}),
                 Form(kFormId, {OneOf({10, 0, EFI_IFR_FLAG_CALLBACK}, {Option(0), Option(1)}),
                                Checkbox({11, 1})})}),
        strings);
    driver->block = {0, 0};
    driver->onCallback = [action, request](const FormDriver::Call& call) {
      if (call.action == action) *call.request = request;
      return EFI_SUCCESS;
    };
    machine.variables.Set(u"CheckFavDelAll", ZELT_VARIABLE_GUID, {1});
    StartSetup();
  }

  static uint64_t Cached(std::string_view prompt) {
    return GetQuestionNumber(*Row(prompt).control);
  }

  // Ticks the box, which asks nothing of the driver, and then changes the choice.
  void EditBoth() {
    Activate("Lamp Blinks");
    ASSERT_EQ(Cached("Lamp Blinks"), 1u);
    Choose("Lamp Colour", "Green");
  }

  std::optional<FormDriver> driver;
};

TEST_F(FormRequestDriver, AFavouriteEditedOnTheStarlistTabIsDiscardedWithItsForm) {
  StartWithDriver();
  for (const EFI_QUESTION_ID id : {10, 11}) {
    ASSERT_TRUE(AddFavourite(*FindControlByQuestionId(FindPageByForm(kFormId)->pageId, id)));
  }
  OpenForm("Starlist");
  ASSERT_THAT(RowPrompts(), ElementsAre("Lamp Colour", "Lamp Blinks"));
  EditBoth();
  SaveScreenshot();
  EXPECT_EQ(RowValue("Lamp Colour"), "Amber");
  EXPECT_EQ(Cached("Lamp Colour"), 0u);
  EXPECT_EQ(Cached("Lamp Blinks"), 0u);

  machine.Press({F10, Enter});
  EXPECT_EQ(driver->block, (ifr::Bytes{0, 0}));
}

// The form that was open when the search began is not the one that the driver discards.
TEST_F(FormRequestDriver, AFoundQuestionIsDiscardedWithItsFormAndNotWithTheOpenOne) {
  StartWithDriver();
  OpenForm("Main");
  TypeInto("Asset Tag", u"lab7");
  machine.Press(F9);
  machine.Type(u"lamp");
  machine.Press(Enter);
  ASSERT_THAT(RowPrompts(), ElementsAre("Lamp Colour", "Lamp Blinks"));
  EditBoth();
  EXPECT_EQ(RowValue("Lamp Colour"), "Amber");
  EXPECT_EQ(Cached("Lamp Blinks"), 0u);

  Click("Exit");
  EXPECT_EQ(RowValue("Asset Tag"), "lab7");
  machine.Press({F10, Enter});
  EXPECT_EQ(driver->block, (ifr::Bytes{0, 0}));
}

// The open tab holds none of the question's form, which is the one to store.
TEST_F(FormRequestDriver, AnApplyAskedOnTheStarlistTabStoresTheQuestionsForm) {
  StartWithDriver(EFI_BROWSER_ACTION_CHANGED, EFI_BROWSER_ACTION_REQUEST_FORM_APPLY);
  ASSERT_TRUE(AddFavourite(*FindControlByQuestionId(FindPageByForm(kFormId)->pageId, 10)));
  OpenForm("Starlist");
  Choose("Lamp Colour", "Green");
  EXPECT_EQ(driver->block, (ifr::Bytes{1, 0}));
  EXPECT_EQ(RowValue("Lamp Colour"), "Green");
}

// A driver asks for its form to be stored or dropped, and left. Only where that form is the one on
// screen is it closed; the Starlist tab and the search results stay. Either way the edit pending on
// another form is kept, and nothing is asked.
enum class Shown { OwnForm, Starlist, Search };

struct EXIT_REQUEST {
  const char* name;
  EFI_BROWSER_ACTION_REQUEST request;
  Shown shown;
};

class FormExitRequest : public FormRequestDriver,
                        public testing::WithParamInterface<EXIT_REQUEST> {};

TEST_P(FormExitRequest, LeavesOnlyTheQuestionsFormAndKeepsOtherEdits) {
  StartWithDriver(EFI_BROWSER_ACTION_CHANGED, GetParam().request);
  const bool ownForm = GetParam().shown == Shown::OwnForm;
  const size_t pageId = FindPageByForm(kFormId)->pageId;
  // The form is reached through a favourite that leads to it.
  if (ownForm) {
    ASSERT_TRUE(AddFavourite(*FindControlByQuestionId(FindPageByForm(kPanelFormId)->pageId, 12)));
  } else {
    for (const EFI_QUESTION_ID id : {10, 11})
      ASSERT_TRUE(AddFavourite(*FindControlByQuestionId(pageId, id)));
  }
  OpenForm("Main");
  TypeInto("Asset Tag", u"lab7");
  switch (GetParam().shown) {
    case Shown::OwnForm: OpenForm("Starlist", {"Indicators"}); break;
    case Shown::Starlist: OpenForm("Starlist"); break;
    case Shown::Search:
      machine.Press(F9);
      machine.Type(u"lamp");
      machine.Press(Enter);
      break;
  }
  ASSERT_THAT(RowPrompts(), ElementsAre("Lamp Colour", "Lamp Blinks"));
  const GUI_NODE* shownPage = gCurrentTabPage.Get();
  EditBoth();
  SaveScreenshot();

  EXPECT_FALSE(Shows("Quit without saving?"));
  const bool submitted = GetParam().request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
  EXPECT_EQ(driver->block, (submitted ? ifr::Bytes{1, 1} : ifr::Bytes{0, 0}));
  EXPECT_EQ(GetQuestionNumber(*FindControlByQuestionId(pageId, 11)), submitted ? 1u : 0u);
  if (ownForm) {
    EXPECT_EQ(gCurrentFormId, kStarlistFormId);
    EXPECT_THAT(RowPrompts(), ElementsAre("Indicators"));
  } else {
    EXPECT_EQ(gCurrentTabPage.Get(), shownPage);
    EXPECT_EQ(RowValue("Lamp Colour"), submitted ? "Green" : "Amber");
  }
  if (GetParam().shown == Shown::Search) Click("Exit");
  OpenForm("Main");
  EXPECT_EQ(RowValue("Asset Tag"), "lab7");
}

INSTANTIATE_TEST_SUITE_P(
    All, FormExitRequest,
    testing::Values(EXIT_REQUEST{"SubmitOnItsForm", EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT,
                                 Shown::OwnForm},
                    EXIT_REQUEST{"DiscardOnItsForm", EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT,
                                 Shown::OwnForm},
                    EXIT_REQUEST{"SubmitOnStarlist", EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT,
                                 Shown::Starlist},
                    EXIT_REQUEST{"DiscardOnStarlist", EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT,
                                 Shown::Starlist},
                    EXIT_REQUEST{"SubmitInSearch", EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT,
                                 Shown::Search},
                    EXIT_REQUEST{"DiscardInSearch", EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT,
                                 Shown::Search}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
