/*
 * Exercises the traffic between the setup engine and the drivers behind its forms: question
 * callbacks, the browser calls that a driver makes from inside one, and SendForm. A test typically
 * publishes forms, sets onCallback, calls Enter to build the model and then edits a question or
 * requests callbacks. Values live in two places, the driver's own block and the engine's cached
 * copy, and most checks concern what reaches that copy and when. The handlers capture local
 * variables by reference, so a test can change the driver's answer between steps.
 */
#include "engine/base/hii_strings.h"
#include "engine/browser/form_browser.h"
#include "engine/callbacks/callback_context.h"
#include "engine/model/setup_run.h"
#include "engine/ports.h"
#include "platform/uefi/events.h"
#include "post/text/screen/screen_buffer.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using sim::Pack;
using testing::ElementsAre;
using Call = FormDriver::Call;
using Callbacks = FormsTest;

constexpr uint8_t kInteractive = EFI_IFR_FLAG_CALLBACK;

// Sends configuration text to the browser; false means storing, not retrieving. The size stays 0
// although the text is not empty, so its end has to be found from the terminator. The text is
// taken by value because the call wants a pointer to writable characters.
EFI_STATUS Store(std::u16string text, const char16_t* name = u"Data") {
  size_t size = 0;
  return gFormBrowser.BrowserCallback(&gFormBrowser, &size, text.data(), false, &kDriverGuid, name);
}

TEST_F(Callbacks, TheDriverSeesTheNewValueBeforeTheCacheDoes) {
  FormDriver& driver = AddForm({OneOf({1, 0, kInteractive}, {Option(0), Option(1)})});
  std::string seen;
  EFI_STATUS answer = EFI_SUCCESS;
  driver.onCallback = [&](const Call& call) {
    EXPECT_EQ(call.type, IfrType::Uint8);
    // Notes the action, the value offered and the value in the cache. "changing 1/0" thus means
    // that the driver was offered 1 while the cache still held 0.
    seen += std::string(call.action == EFI_BROWSER_ACTION_CHANGING ? " changing " : " changed ") +
            std::to_string(call.value->u8) + "/" + std::to_string(Value(1));
    return answer;
  };
  Enter();

  // Another driver's EFI_UNSUPPORTED means that it takes no action of its own.
  const struct {
    // Both failing answers stop the edit before the changed call and are returned to the caller,
    // but they differ in what stays: EFI_DEVICE_ERROR leaves the old 0, while EFI_NOT_FOUND keeps
    // the new 1.
    EFI_STATUS answer;
    EFI_STATUS result;
    const char* seen;
    uint64_t value;
  } cases[] = {{EFI_SUCCESS, EFI_SUCCESS, " changing 1/0 changed 1/1", 1},
               {EFI_UNSUPPORTED, EFI_SUCCESS, " changing 1/0 changed 1/1", 1},
               {EFI_DEVICE_ERROR, EFI_DEVICE_ERROR, " changing 1/0", 0},
               {EFI_NOT_FOUND, EFI_NOT_FOUND, " changing 1/0", 1}};
  for (const auto& test : cases) {
    seen.clear();
    answer = test.answer;
    // Back to 0, so that each case makes the same change from 0 to 1.
    Set(1, 0);
    EXPECT_EQ(Edit(1, 1), test.result);
    EXPECT_EQ(seen, test.seen);
    EXPECT_EQ(Value(1), test.value);
  }
}

TEST_F(Callbacks, TheBoardsOwnFormsTakeUnsupportedOnChangingAsARefusal) {
  // The setup data describes the driver's form set, as it does the board's.
  gBuiltinSetupData.formSets = {FORMSET_ID{}, FORMSET_ID{kDriverGuid}};
  gBuiltinSetupData.pages = {BUILTIN_PAGE{},
                             BUILTIN_PAGE{.page = {.formSetIndex = 1, .formId = 1}}};
  // No real package has size 0, so the forms are still parsed, but their form set is now listed
  // among the built-in ones.
  gBuiltinSetupData.packageSizes = {0};
  InitSetupDataPointers();
  FormDriver& driver = AddForm({Checkbox({1, 0, kInteractive})});
  std::vector<EFI_BROWSER_ACTION> actions;
  driver.onCallback = [&](const Call& call) {
    actions.push_back(call.action);
    return EFI_UNSUPPORTED;
  };
  Enter();

  // The same answer from a driver whose form set is not listed lets the edit through, as the test
  // above shows.
  EXPECT_EQ(Edit(1, 1), EFI_UNSUPPORTED);
  EXPECT_THAT(actions, ElementsAre(EFI_BROWSER_ACTION_CHANGING));
  EXPECT_EQ(Value(1), 0u);
}

TEST_F(Callbacks, EveryKindOfQuestionHasItsValueType) {
  // Question 9 is not interactive, so six of the seven questions get callbacks. The string has
  // room for two characters at offset 2, and the list for twelve 16-bit entries from offset 6 to
  // 29.
  FormDriver& driver = AddForm(
      {Checkbox({1, 0, kInteractive}), String({2, 2, kInteractive}, 2), Checkbox({9, 1}),
       OrderedList({3, 6, kInteractive}, 12, {Option<uint16_t>(1)}),
       Ask(IfrOp::Action, {4, 0, kInteractive}, {}, uint16_t{33}),
       Ask(IfrOp::Ref, {5, 0, kInteractive}, {}), Numeric<uint32_t>({6, 0xFFFF, kInteractive, 0})},
      Bytes(31, 1));
  std::vector<int> types;
  driver.onCallback = [&](const Call& call) {
    types.push_back(static_cast<int>(call.type));
    if (call.type == IfrType::String)
      SetHiiStringAllLanguages(driver.handle, call.value->string, u"long");
    // For a buffer the value's own storage holds the bytes, so this writes the last of the list's
    // 24.
    if (call.type == IfrType::Buffer) reinterpret_cast<uint8_t*>(call.value)[23] = 7;
    if (call.type == IfrType::Uint32) call.value->u32 = 70000;
    return EFI_SUCCESS;
  };
  Enter();

  CallAllQuestionCallbacks(CallbackRequest::FormOpen);
  // On FormOpen the six questions all report the same type, whatever their kind, so none of the
  // branches above writes anything and the cache stays equal to the block.
  EXPECT_EQ(std::exchange(types, {}), std::vector<int>(6, 9));
  EXPECT_EQ(Cached(Control(1).variableIndex), driver.block);
  CallAllQuestionCallbacks(CallbackRequest::Retrieve);
  EXPECT_THAT(types, ElementsAre(4, 7, 11, 8, 12, 2));
  // The string "long" is cut to the two characters that fit. The list's last byte is byte 29 of
  // the block: 2 + 4 + 23 bytes come before the 7, and one untouched byte follows it.
  EXPECT_EQ(Cached(Control(1).variableIndex),
            Pack(Bytes(2, 1), u'l', u'o', Bytes(23, 1), Bytes{7, 1}));
  // Question 6 names store 0, so its value is kept without landing in the driver's block or in the
  // Setup variable's cache.
  EXPECT_EQ(Value(6), 70000u);
  EXPECT_TRUE(Cached(kSetupVariable).empty());
  // Both mark a call in progress and have to be cleared again once it is over.
  EXPECT_FALSE(gInDriverCallback || gConfigAccessActive);
}

TEST_F(Callbacks, APasswordIsEncodedOnceAndLeavesNoClearText) {
  machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, Bytes(81));
  FormDriver& driver =
      AddDriver(FormSet(kDriverGuid, {EfiVarStore(1, kSetupStateVariableGuid, "UVOWKESetup", 81),
                                      Form(1, {Password({1, 0, kInteractive}, 20)})}));
  EFI_STRING_ID passed = 0;
  EFI_STATUS answer = EFI_ACCESS_DENIED;
  driver.onCallback = [&](const Call& call) {
    passed = call.value->string;
    const auto& strings = machine.hii.Find(driver.handle)->languages[0].strings;
    // The driver may read the clear text under the string id while the question is changing, but
    // on Retrieve the string must hold something else.
    EXPECT_EQ(strings.at(passed) == u"open sesame", call.action != EFI_BROWSER_ACTION_RETRIEVE);
    return answer;
  };
  Enter();

  // In the first round the driver denies the change, so the 40 bytes stay zero. The answer turns
  // to success before that round's Retrieve and remains so, which lets the second round store the
  // password.
  for (const Bytes& expected :
       {Bytes(40), sim::ToBytes(EncodePassword(u"open sesame", 40).View())}) {
    const sim::SecretWatch watch(u"open sesame");
    SaveOldQuestionValue(&Control(1));
    SaveNewStringValue(Control(1), u"open sesame");
    CallQuestionCallback(Control(1), CallbackRequest::Changing);
    // The string that carried the clear text to the driver has to be empty as soon as the call is
    // over.
    EXPECT_EQ(GetHiiStringById(driver.handle, passed), u"");
    EXPECT_EQ(watch.FreedCopies(), 0u);
    answer = EFI_SUCCESS;
    // Hands the stored value to the driver once more; the comparison below fails if this encodes
    // it a second time.
    CallQuestionCallback(Control(1), CallbackRequest::Retrieve);
    EXPECT_EQ(GetQuestionBytes(Control(1)), expected);
  }
}

TEST_F(Callbacks, ADriverThatDiscardsTheFormKeepsItsAnswerOut) {
  FormDriver& driver = AddForm({Numeric({1, 0, kInteractive}), Numeric({2, 1})}, {3, 4});
  driver.onCallback = [](const Call& call) {
    *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    return EFI_SUCCESS;
  };
  Enter();
  gCurrentPageId = Page(1).pageId;
  // An earlier edit on the same form. The discard has to take this 9 back to 4 along with the 8
  // that is refused.
  Set(2, 9);
  Edit(1, 8);
  EXPECT_EQ(Cached(Control(1).variableIndex), (Bytes{3, 4}));
}

// A favourite or a search result is edited while another form is open, which has edits of its own.
TEST_F(Callbacks, ADiscardIsOfTheQuestionsFormWhicheverFormIsOpen) {
  FormDriver& driver =
      AddDriver(FormSet(kDriverGuid, {VarStore(1, kDriverGuid, "Data", 3),
                                      Form(1, {Numeric({1, 0, kInteractive}), Numeric({2, 1})}),
                                      Form(2, {Numeric({3, 2})})}));
  driver.block = {3, 4, 5};
  EFI_BROWSER_ACTION_REQUEST answer = EFI_BROWSER_ACTION_REQUEST_NONE;
  driver.onCallback = [&answer](const Call& call) {
    *call.request = answer;
    return EFI_SUCCESS;
  };
  Enter();
  for (const EFI_BROWSER_ACTION_REQUEST request :
       {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT}) {
    // Question 1 is on form 1, so one round has its own form open and the other has form 2.
    for (const EFI_FORM_ID open : {1, 2}) {
      gCurrentPageId = Page(open).pageId;
      // Set anew in each round, because the discard of the round before took it back to 4.
      Set(2, 9);
      Set(3, 7);
      answer = request;
      Edit(1, 8);
      // Questions 1 and 2 return to 3 and 4, as both are on the form that is discarded. The 7 is
      // an edit on form 2 and has to survive even when that form is the open one.
      EXPECT_EQ(Cached(Control(1).variableIndex), (Bytes{3, 4, 7})) << request << " " << open;
    }
  }
}

TEST_F(Callbacks, ASignalledGroupRefreshesItsQuestionUntilTheModelIsFreed) {
  FormDriver& driver =
      AddForm({Numeric({1, 0, kInteractive}, {Op(IfrOp::RefreshId, kOtherGuid)})}, {1});
  std::vector<int> values;
  driver.onCallback = [&](const Call& call) {
    values.push_back(call.value->u8);
    return EFI_SUCCESS;
  };
  Enter();
  // A second build replaces the first. If the first one's event stayed registered, the signal
  // would reach the driver more often than the two calls expected below.
  Enter();
  driver.block = {6};
  SignalEventGroup(kOtherGuid);
  EXPECT_EQ(Value(1), 6u);
  FreeParsedSetupData();
  // The model is gone, so this signal must add nothing to the two values of the first.
  SignalEventGroup(kOtherGuid);
  EXPECT_THAT(values, ElementsAre(6, 6));
}

TEST_F(Callbacks, BrowserCallbackWorksOnTheCopyBeingEdited) {
  // A bystander: its 9 has to survive everything the second driver writes.
  AddForm({Numeric({2})}, {9, 9, 9, 9});
  FormDriver& driver = AddForm({Ask(IfrOp::Action, {1, 0, kInteractive}, {})}, {1, 2, 3, 4});
  machine.handles.Install(&gFormBrowser);
  Enter();
  const uint32_t index = Control(1).variableIndex;
  // Outside a callback no copy is being edited, so the call is refused.
  EXPECT_EQ(Store(u"OFFSET=0&WIDTH=1&VALUE=05"), EFI_UNSUPPORTED);

  driver.onCallback = [&](const Call&) {
    size_t size = 0;
    char16_t text[64];
    const auto retrieve = [&] {
      return gFormBrowser.BrowserCallback(&gFormBrowser, &size, text, true, nullptr, nullptr);
    };
    // The first call has size 0 and fails, but leaves the size needed in the shared variable,
    // which lets the second succeed.
    EXPECT_EQ(retrieve(), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(retrieve(), EFI_SUCCESS);
    // The value is written as one number, so the bytes 1, 2, 3, 4 appear in reverse order.
    EXPECT_EQ(sim::ToBytes(text, size), Pack(u"OFFSET=0&WIDTH=4&VALUE=04030201"));

    // Digits and widths may be short or padded. AA goes to byte 1, and b with a width of 2 fills
    // bytes 2 and 3 with 0B 00.
    EXPECT_EQ(Store(u"OFFSET=1&WIDTH=1&VALUE=AA&OFFSET=0002&WIDTH=0002&VALUE=b"), EFI_SUCCESS);
    // The first text reaches beyond the four bytes, as offset 3 with width 2 ends at 5. The others
    // lack a width, a value or a proper number.
    for (const char16_t* bad :
         {u"OFFSET=0&WIDTH=1&VALUE=1&OFFSET=3&WIDTH=2&VALUE=1", u"OFFSET=0&VALUE=1",
          u"OFFSET=0&WIDTH=1", u"OFFSET=0&WIDTH=x&VALUE=1"}) {
      EXPECT_EQ(Store(bad), EFI_INVALID_PARAMETER);
    }
    EXPECT_EQ(Store(u"OFFSET=0&WIDTH=1&VALUE=1", u"Other"), EFI_NOT_FOUND);
    EXPECT_EQ(Cached(index), (Bytes{1, 0xAA, 0x0B, 0}));

    EXPECT_EQ(SetBrowserVariable(Bytes{5, 6, 7, 8}, &kDriverGuid, u"Data"), EFI_SUCCESS);
    return EFI_SUCCESS;
  };
  EXPECT_EQ(CallActionCallback(Control(1)), EFI_SUCCESS);
  // The bytes written inside the callback remain in the cache after it returns.
  EXPECT_EQ(Cached(index), (Bytes{5, 6, 7, 8}));
  EXPECT_EQ(Value(2), 9u);
}

TEST_F(Callbacks, SendFormRefusesWhatItCannotShow) {
  const auto send = [](EFI_HII_HANDLE* handles, size_t count) {
    return gFormBrowser.SendForm(&gFormBrowser, handles, count, nullptr, 0, nullptr, nullptr);
  };
  InitScreenBuffers();
  EXPECT_EQ(send(nullptr, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send(&gHiiHandle, 1), EFI_NOT_FOUND);
  // A refused call must not leave its handles behind for a later build.
  EXPECT_TRUE(gSendFormHandles.empty());

  // Setup now counts as running with forms of its own, so a nested SendForm is refused, and the
  // outer list of handles has to stay as it is.
  gSetupActive = true;
  gSendFormHandles = {AddForm({}).handle};
  EXPECT_EQ(send(gSendFormHandles.data(), 1), EFI_UNSUPPORTED);
  EXPECT_EQ(gSendFormHandles.size(), 1u);
  EXPECT_THAT(notices, ElementsAre(testing::StartsWith("SendForm Unsupported: ")));

  AddDriver(FormSet(kOtherGuid, {Form(1, {})}));
  gSendFormFormSetGuid = kDriverGuid;
  Enter();
  // The root and the one form that was sent. The driver added last is published too, but it is
  // neither among the handles nor of the requested form set.
  EXPECT_EQ(gPageList.size(), 2u);
  EXPECT_TRUE(Page(1).topLevel && !Page(1).dynamic);
}

}  // namespace
