#include "engine/base/hii_services.h"
#include "engine/boot_options/boot_options.h"
#include "engine/commit/commit_actions.h"
#include "engine/values/config_routing.h"
#include "engine/values/variable_config_access.h"
#include "engine/values/variable_store.h"
#include "tests/engine/forms_fixture.h"

namespace {

using namespace ifr;
using sim::Pack;
using Values = FormsTest;

TEST_F(Values, ReadsStopAtTheEndOfAnEntryAndWritesGrowIt) {
  uint32_t value = 0xDDCCBBAA;
  EXPECT_TRUE(IsError(GetVariableValue(kSetupVariable, 0, 1, &value)));
  machine.variables.Set(u"Setup", kBoardGuid, {1, 2, 3, 4});
  ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);

  EXPECT_EQ(GetVariableValue(kSetupVariable, 2, 4, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 0x0403u);
  EXPECT_EQ(GetVariableValue(kTimeoutVariable, 0, 2, &value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableValue(kFrameworkVariableCount, 0, 2, &value), EFI_INVALID_PARAMETER);

  gOptionNamesStale = false;
  value = 0x0605;
  SetVariableValue(kDeleteBootOptionVariable, 0, 2, &value);
  EXPECT_FALSE(gOptionNamesStale);
  SetVariableValue(kSetupVariable, 6, 2, &value);
  EXPECT_TRUE(gOptionNamesStale);
  EXPECT_EQ(Cached(kSetupVariable), (Bytes{1, 2, 3, 4, 0, 0, 5, 6}));
  EXPECT_TRUE(machine.variables.writes.empty());
}

TEST_F(Values, TheLanguageIsAnIndexThatIsStoredAtOnce) {
  const auto stored = [&] { return machine.variables.Get(u"PlatformLang", EFI_GLOBAL_VARIABLE); };
  machine.variables.Set(u"PlatformLang", EFI_GLOBAL_VARIABLE, Pack("xx-YY"));
  Enter();
  uint8_t index = 9;
  GetVariableValue(kLanguageVariable, 0, 1, &index);
  EXPECT_EQ(index, 0);

  index = 2;
  EXPECT_EQ(SetVariableValue(kLanguageVariable, 0, 1, &index), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(kLanguageVariable), Pack("xx-YY"));
  index = 1;
  EXPECT_EQ(SetVariableValue(kLanguageVariable, 0, 1, &index), EFI_SUCCESS);
  EXPECT_EQ(stored(), Pack("fr"));
  GetVariableValue(kLanguageVariable, 0, 1, &index);
  EXPECT_EQ(index, 1);

  LoadPreviousValues(false);
  EXPECT_EQ(stored(), Pack("xx-YY"));
}

TEST_F(Values, DisabledLegacyDevicesBecomeMarkersOnlyInWholeGroups) {
  gBootDisabledMarker = 0xFFFE;
  const auto order = [](uint16_t second) {
    return Pack(2u, uint16_t{6}, uint16_t{1}, second, 3u, uint16_t{12}, uint16_t{0xFF03});
  };
  machine.variables.Set(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, order(0xFF02));
  LoadVariableCache();
  EXPECT_EQ(Cached(kLegacyDevOrderVariable), order(0xFFFE));
}

TEST_F(Values, ADriversNamesAndBlockTravelAsConfigStrings) {
  FormDriver& driver = AddDriver(
      FormSet(kDriverGuid,
              {NameValueStore(1, kDriverGuid), VarStore(2, kOtherGuid, "Data", 3),
               Form(1, {Numeric<uint16_t>({1, 8}), String({2, 9}, 6), Numeric({3, 2, 0, 2})})}),
      {{8, u"ID"}, {9, u"NAME"}});
  driver.values = {{u"ID", u"1234"}, {u"NAME", u"00410062"}};
  driver.block = {1, 2, 3};
  Enter();
  EXPECT_EQ(Value(1), 0x1234u);
  EXPECT_EQ(GetQuestionText(Control(2)), u"Ab");

  Set(1, 0xBEEF);
  SetQuestionText(Control(2), u"z");
  Set(3, 0xAB);
  ASSERT_TRUE(SaveChanges(nullptr));
  EXPECT_EQ(driver.values[u"ID"], u"BEEF");
  EXPECT_EQ(driver.values[u"NAME"], u"007A");
  EXPECT_EQ(driver.block, (Bytes{1, 2, 0xAB}));
  EXPECT_TRUE(machine.configRouting.routed[1].ends_with(u"&OFFSET=0&WIDTH=3&VALUE=AB0201"));

  EXPECT_EQ(ValidateConfigResponse(u"GUID=0&NAME=0&PATH=0&OFFSET=0&VALUE=0&WIDTH=1", false),
            EFI_NOT_FOUND);
  EXPECT_EQ(
      RouteVarstoreData({"A31ABB16-C627-475B-988E-7EE0776740F3"_guid, u"UndiNVData"}, Bytes{1}),
      EFI_SUCCESS);
}

TEST_F(Values, RefreshTakesTheStoredValueOrAsksTheDriver) {
  FormDriver& driver = AddForm({Numeric({1, 0, EFI_IFR_FLAG_CALLBACK}), Numeric({2, 1})}, {1, 1});
  driver.onCallback = [](const FormDriver::Call& call) {
    EXPECT_EQ(call.action, EFI_BROWSER_ACTION_RETRIEVE);
    call.value->u8 = 9;
    return EFI_SUCCESS;
  };
  Enter();
  driver.block = {5, 5};
  RefreshControlValue(Control(1));
  EXPECT_EQ(Cached(Control(1).variableIndex), (Bytes{5, 1}));
  RefreshControlValue(Control(1));
  EXPECT_EQ(Value(1), 9u);
}

TEST_F(Values, DatesAndTimesGoWhereTheirFlagsSay) {
  const auto ask = [](IfrOp code, uint16_t id, uint16_t offset, uint8_t storage) {
    return Ask(code, {id, offset}, {}, storage);
  };
  AddForm({ask(IfrOp::Date, 1, 0, 0), ask(IfrOp::Time, 2, 4, 0), ask(IfrOp::Time, 3, 0, 0x10),
           ask(IfrOp::Time, 4, 0, 0x20), ask(IfrOp::Time, 5, 0, 0x30)},
          {0, 0, 14, 20, 7, 61, 0});
  Enter();
  const EFI_TIME wild{.Year = 2031, .Month = 13, .Day = 32, .Hour = 24, .Minute = 60, .Second = 5};
  SetDateTimeValue(Control(1), wild);
  SetDateTimeValue(Control(2), wild);
  EXPECT_EQ(Cached(Control(1).variableIndex), Pack(uint16_t{2031}, Bytes{1, 20, 7, 0, 5}));

  EFI_TIME time{.Year = 2031, .Month = 2, .Day = 3, .Hour = 4};
  ASSERT_EQ(SetDateTimeValue(Control(3), time), EFI_SUCCESS);
  time.Hour = 6;
  ASSERT_EQ(SetDateTimeValue(Control(4), time), EFI_SUCCESS);
  for (const auto& [id, hour] : {std::pair{2, 7}, {3, 4}, {4, 6}}) {
    GetDateTimeValue(Control(id), time);
    EXPECT_EQ(time.Hour, hour);
  }
  EXPECT_EQ(GetDateTimeValue(Control(5), time), EFI_UNSUPPORTED);
  EXPECT_EQ(Control(3).refreshPeriod, 5);
}

TEST_F(Values, AResetButtonWritesTheDefaultsOfItsId) {
  AddForm({Numeric({1, 0}, {ComputedDefault({ValueOf(2), Op(IfrOp::Dup), Op(IfrOp::Add)})}),
           Numeric({2, 1}, {Default(1), Default(4, 0x4000)}), Numeric({3, 2}, {Default(2)})},
          {9, 9, 9});
  Enter();
  EXPECT_EQ(ResetPageToDefaultId(Control(1), 0x4000), EFI_SUCCESS);
  EXPECT_EQ(Cached(Control(1).variableIndex), (Bytes{8, 4, 9}));

  VARIABLE_CACHE cache;
  ASSERT_EQ(ApplyDefaultsFromControls(cache, DefaultKind::Standard), EFI_SUCCESS);
  EXPECT_EQ(sim::ToBytes(cache.View(Control(1).variableIndex)), (Bytes{9, 1, 2}));
}

TEST_F(Values, ThePasswordVariableIsGivenItsFullSize) {
  machine.variables.Set(kSetupStateVariable, kSetupStateVariableGuid, {7, 7});
  ASSERT_EQ(ReloadSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(machine.variables.Get(kSetupStateVariable, kSetupStateVariableGuid),
            Pack(Bytes{7, 7}, Bytes(79)));
}

TEST_F(Values, ConfigAccessOverPlainVariables) {
  const auto& access = gVariableConfigAccess;
  std::u16string header;
  GetConfigHeader({.guid = kDriverGuid, .name = u"Plain", .hiiHandle = AddForm({}).handle}, header);
  const std::u16string configuration = header + u"&OFFSET=1&WIDTH=2&VALUE=0302";
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;

  EXPECT_EQ(access.ExtractConfig(&access, header.c_str(), &progress, &results), EFI_NOT_FOUND);
  ASSERT_EQ(access.RouteConfig(&access, configuration.c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(machine.variables.Find(u"Plain", kDriverGuid)->attributes, 3u);
  ASSERT_EQ(access.ExtractConfig(&access, header.c_str(), &progress, &results), EFI_SUCCESS);
  EXPECT_EQ(results, header + u"&OFFSET=0&WIDTH=3&VALUE=030200");
  EXPECT_EQ(*progress, 0);

  const std::u16string odd = header + u"&Name";
  EXPECT_EQ(access.ExtractConfig(&access, odd.c_str(), &progress, &results), EFI_INVALID_PARAMETER);
  EXPECT_EQ(std::u16string(progress), u"&Name");
  machine.variables.RefuseWrites();
  EXPECT_EQ(access.RouteConfig(&access, configuration.c_str(), &progress), EFI_WRITE_PROTECTED);
}

}  // namespace
