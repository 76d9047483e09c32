/*
 * Checks how pages known at build time are combined with the forms that are published at run time,
 * and how the stored section is decoded. CompileForms parses what is published and turns the
 * result into gBuiltinSetupData; a later Enter then reuses those records or parses a form set that
 * has changed. Drivers are therefore added before CompileForms and withdrawn or updated after it.
 * The last two tests go another way and build the section's bytes by hand, to load them from a
 * firmware volume or to parse them cut short and damaged.
 */
#include "engine/expressions/conditions.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_run.h"
#include "engine/model/setup_section_format.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using sim::Pack;

constexpr EFI_GUID kMain = SECURE_BOOT_SETUP_FORMSET_GUID;

class BuiltinPages : public FormsTest {
 protected:
  // Makes the forms that are published now the ones that were known at build time.
  static void CompileForms() {
    ASSERT_EQ(BuildSetupPages(), EFI_SUCCESS);
    // Pages and form sets each begin with a blank entry, so real ones count from 1. packageSizes
    // has no such entry and is one shorter than formSets.
    BUILTIN_SETUP_DATA data{.pages = {{}}, .variables = gVariableList, .formSets = {{}}};
    for (const FORMSET_INFO& info : gFormSetInfo) {
      data.formSets.push_back(info.id);
      data.packageSizes.push_back(info.packageLength);
    }
    // HII handles belong to the lists published in this run, so a record that stands for build
    // time must not carry any.
    for (VARIABLE_INFO& variable : data.variables) variable.hiiHandle = nullptr;
    for (size_t pageId = 1; pageId < gPageList.size(); ++pageId) {
      // This is a copy, so clearing its fields leaves the parsed page in gPageList as it was.
      BUILTIN_PAGE& builtin = data.pages.emplace_back(*gPageList[pageId]);
      builtin.page.hiiHandle = nullptr;
      builtin.page.dynamic = builtin.page.topLevel = false;
      // Makes up for the blank entry at the front of formSets.
      ++builtin.page.formSetIndex;
      // One entry per control and in the same order, so opcodes[i] belongs to controls[i].
      for (CONTROL_INFO& control : builtin.page.controls)
        builtin.opcodes.push_back(Unbind(control));
    }
    gBuiltinSetupData = data;
    FreeParsedSetupData();
  }

  // Clears what ties a control to a published package and returns its opcodes as offsets instead.
  // The package header's size is added to each offset, which also keeps a real opcode at offset 0
  // apart from the 0 that means none.
  static OPCODE_OFFSETS Unbind(CONTROL_INFO& control) {
    const auto take = [](Opcode& opcode) {
      return opcode ? std::exchange(opcode, {}).Offset() + sizeof(EFI_HII_PACKAGE_HEADER) : 0;
    };
    control.hiiHandle = nullptr;
    // A mark that parsing does not set. Finding it on question 2 later shows that the compiled
    // record was used.
    control.access = control.questionId == 2 ? ControlAccess::GrayedForUser : control.access;
    return {take(control.question), take(control.condition)};
  }

  static Bytes MainForms() {
    return FormSet(
        kMain,
        {VarStore(1, kMain, "Data", 4), Form(10001, {Ref(10004), Ref(6, kOtherGuid)}),
         Form(10004, {Checkbox({1, 1}), SuppressIf({Is(1, 1), Checkbox({2}), Checkbox({3})})})});
  }

  // The extra forms go between 5 and 6, so adding some moves form 6 and the pages of every form
  // set behind it.
  static Bytes OtherForms(const List& extra = {}) {
    return FormSet(kOtherGuid, {Form(5, {Ref(6)}), Join(extra), Form(6, {})});
  }
};

TEST_F(BuiltinPages, UnchangedFormsKeepTheirPagesInEveryBuild) {
  FormDriver& absent = AddDriver(OtherForms());
  // Question 1 lies at offset 1, so this block gives it the value 1 and makes the SuppressIf
  // around questions 2 and 3 true.
  AddDriver(MainForms()).block = {0, 1, 0, 0};
  CompileForms();
  absent.Withdraw();

  for (int build = 0; build < 2; ++build) {
    Enter();
    // The root is 0, the withdrawn set's forms 5 and 6 are pages 1 and 2, and forms 10001 and
    // 10004 are pages 3 and 4. The withdrawn pages keep their places, though not live, so the ids
    // behind them still hold.
    ASSERT_EQ(gPageList.size(), 5u);
    EXPECT_FALSE(gPageList[1]->IsLive());
    EXPECT_EQ(gDynamicPageCount, 0u);
    EXPECT_EQ(Page(10004, kMain).pageId, 4);
    EXPECT_EQ(EvaluateControlCondition(Control(3)), ConditionResult::Suppressed);
    const CONTROL_INFO& entry = gPageList[kRootPageId]->controls.back();
    EXPECT_EQ(entry.destinationPageId, 4);
    EXPECT_EQ(GetQuestionPrompt(entry.question), 10004);
  }

  // Only a built-in record has an access field, and it overrules the conditions.
  EXPECT_EQ(EvaluateControlCondition(Control(2)), ConditionResult::None);
  // The suppressing condition is still true, so the change to GrayedOut below comes from the
  // access level alone.
  gAccessLevel = AccessLevel::User;
  EXPECT_EQ(EvaluateControlCondition(Control(2)), ConditionResult::GrayedOut);

  FreeParsedSetupData();
  EXPECT_EQ(machine.hii.ListenerCount(), 0u);
  // Freeing the parsed data leaves the built-in pages in place. Page 4 is the last of them, so 5
  // has no record.
  EXPECT_EQ(GetPageRecord(4)->formId, 10004);
  EXPECT_EQ(GetPageRecord(5), nullptr);
}

TEST_F(BuiltinPages, AChangedFormSetIsParsedAndThePagesBehindItAreRenumbered) {
  FormDriver& other = AddDriver(OtherForms());
  AddDriver(MainForms()).block = Bytes(4);
  CompileForms();
  other.Update(OtherForms({Form(7, {}), Form(8, {})}));
  Enter();

  const PAGE_INFO& anchor = Page(10001, kMain);
  const PAGE_INFO& tab = Page(10004, kMain);
  EXPECT_EQ(gDynamicPageCount, 0u);
  EXPECT_FALSE(Page(5, kOtherGuid).dynamic);
  // The other set now has forms 5, 7, 8 and 6 as pages 1 to 4, so form 10001 moves from page 3 to
  // 5 and form 10004 from 4 to 6. Parents, controls and links between pages all have to follow.
  EXPECT_EQ(gPageList[6].get(), &tab);
  EXPECT_EQ(tab.pageId, 6);
  EXPECT_EQ(tab.parentPageId, anchor.pageId);
  EXPECT_EQ(tab.controls[0].pageId, 6);
  EXPECT_EQ(anchor.controls[0].destinationPageId, 6);
  EXPECT_EQ(anchor.controls[1].destinationPageId, Page(6, kOtherGuid).pageId);
  // The mark has survived, so the unchanged form set was renumbered and not parsed again.
  EXPECT_EQ(Control(2).access, ControlAccess::GrayedForUser);
}

// A root page and one page with a spacer and a question.
Bytes MakeSectionBody() {
  SETUP_DATA_HEADER header{};
  // Only reserves room for the header. Its offsets are known once the parts have been placed, so
  // it is copied over this space at the end.
  Bytes body(sizeof(header));
  // Appends a part and returns the offset at which it starts.
  const auto place = [&](const Bytes& bytes) {
    sim::Append(body, bytes);
    return static_cast<uint32_t>(body.size() - bytes.size());
  };
  const auto listOf = [](const auto& record) { return Pack(1u, 8u, record); };
  header.screenTitles = place(Pack(STORED_SCREEN_TITLES{.title = 9}, uint16_t{0}));
  header.variableList =
      place(listOf(STORED_VARIABLE{.name = u"Setup", .flags = 0x1002, .size = 4}));
  header.formSetList = place(listOf(FORMSET_ID{kMain, 1, 2}));
  header.packageSizes = place(Pack(STORED_PACKAGE_SIZE{99}));
  header.conditionGuidTable = place(listOf(SPECIAL_RECORD{.flags = 1}));
  // The two pages are placed before the page list, because the list holds their offsets.
  const uint32_t root = place(Pack(STORED_PAGE{}));
  const uint32_t page =
      place(Pack(STORED_PAGE{.formId = 7, .flags = 0x10, .controlCount = 2}, 0u, 64u));
  header.pageList = place(Pack(2u, root, page));
  const STORED_CONTROL control{.extraDefaultCount = 1,
                               .type = 11,
                               .flags = 0x0527,
                               .question = 90,
                               .condition = -8,
                               .defaultWidth = 1};
  // The blank control becomes the spacer. In the bytes after the real one, each default is one
  // byte wide: the second byte, 2, is the standard default, and 00 40 is the extra default's id,
  // 0x4000, low byte first, followed by its value 3.
  header.controlTable = place(Pack(STORED_CONTROL{}, control, Bytes{1, 2, 0x00, 0x40, 3}));
  CopyBytes(body, BytesOf(header));
  return body;
}

TEST_F(BuiltinPages, TheSectionIsFoundAmongOthersAndDecoded) {
  const auto load = [&](std::vector<sim::FirmwareSection> sections) {
    EFI_HANDLE volume = machine.volumes.Add({{kBoardGuid, EFI_FV_FILETYPE_DRIVER, sections}});
    return LoadSetupDataSection(machine.volumes.LoadFromFile({}, volume, kBoardGuid));
  };
  const sim::FirmwareSection other{EFI_SECTION_FREEFORM_SUBTYPE_GUID, Pack(kOtherGuid)};
  EXPECT_EQ(load({other}), EFI_NOT_FOUND);
  // The right GUID with too short a body is reported as corruption, whereas a section with another
  // GUID is simply passed over.
  EXPECT_EQ(load({{other.type, Pack(kSetupDataSectionGuid, 0u)}}), EFI_VOLUME_CORRUPTED);
  ASSERT_EQ(load({other, {other.type, Pack(kSetupDataSectionGuid, MakeSectionBody())}}),
            EFI_SUCCESS);
  // Has to follow the load, since the globals checked below are filled from the loaded data.
  InitSetupDataPointers();

  EXPECT_EQ(gScreenTitleIds.title, 9);
  EXPECT_EQ(gBuiltinSetupData.packageSizes, std::vector<uint32_t>{99});
  EXPECT_TRUE(gVariableList[0].kind == VarStoreKind::Efi && gVariableList[0].skipStoreWrite);
  const PAGE_INFO& page = *GetPageRecord(1);
  EXPECT_TRUE(page.modal && page.controls[0].spacer);
  const CONTROL_INFO& control = page.controls[1];
  EXPECT_TRUE(control.type == ControlType::Numeric && control.interactive);
  EXPECT_EQ(control.access, ControlAccess::HiddenFromUser);
  EXPECT_EQ(control.refreshPeriod, 5);
  EXPECT_EQ(control.standardDefault, Bytes{2});
  EXPECT_EQ(control.extraDefaults[0].defaultId, 0x4000);
  // A condition is stored as a distance from its question: 90 - 8 = 82.
  EXPECT_EQ(gBuiltinSetupData.pages[1].opcodes[1].condition, 82u);
}

TEST_F(BuiltinPages, ADamagedSectionIsNeverReadPastItsEnd) {
  const Bytes body = MakeSectionBody();
  for (size_t size = 0; size < body.size(); ++size) {
    // Each prefix gets a vector of its own, so the bytes that were cut off do not lie behind it,
    // and each must be refused.
    EXPECT_FALSE(ParseSetupData(Bytes(body.begin(), body.begin() + size))) << size;
    Bytes damaged = body;
    damaged[size] = 0xFF;
    // The result is left unchecked, because a changed byte may still give a valid section. What
    // counts is that parsing comes to an end within the data.
    ParseSetupData(damaged);
  }
}

}  // namespace
