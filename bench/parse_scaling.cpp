// The time to build the pages and evaluate every condition for 10,000 questions, over that for
// 1,000. Work that is linear in the questions gives 10.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/expressions/conditions.h"
#include "engine/forms/page_builder.h"
#include "engine/values/variable_cache.h"
#include "tests/engine/form_driver.h"

namespace {

using namespace ifr;

constexpr uint16_t kSmallCount = 1000;
constexpr uint16_t kLargeCount = 10000;
constexpr int kRounds = 25;

// The worst case for a search: half the questions in one scope of one form, the others in forms of
// ten, and each hidden by the value of one at the other end of the form set.
Bytes MakeFormSet(uint16_t count) {
  constexpr uint16_t kPerSmallForm = 10;
  const auto question = [count](uint16_t id) {
    return SuppressIf(
        {Is(count + 1 - id, 1), OneOf({id, id}, {Option(0, EFI_IFR_OPTION_DEFAULT), Option(1)})});
  };
  List mainForm{False()};
  List formSet{VarStore(1, kDriverGuid, "Data", count + 1), {}};
  for (uint16_t id = 1; id <= count / 2; ++id) mainForm.push_back(question(id));
  for (uint16_t first = count / 2 + 1; first <= count; first += kPerSmallForm) {
    List form;
    for (uint16_t id = first; id < first + kPerSmallForm; ++id) form.push_back(question(id));
    formSet.push_back(Form(first, form));
    mainForm.push_back(Ref(first));
  }
  formSet[1] = Form(1, {GrayOutIf(mainForm)});
  return FormSet(kDriverGuid, formSet);
}

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double Measure(FormDriver& driver, uint16_t count) {
  driver.Update(MakeFormSet(count));
  driver.block = Bytes(count + 1, 1);
  FreeParsedSetupData();

  const double start = ProcessorSeconds();
  size_t hidden = 0;
  BuildSetupPages();
  ForEachLiveControl([&](const CONTROL_INFO& control) {
    hidden += EvaluateControlCondition(control) == ConditionResult::Suppressed;
  });
  const double seconds = ProcessorSeconds() - start;
  if (hidden != count) std::abort();
  return seconds;
}

}  // namespace

int main() {
  sim::Machine::Lasting().LoadDriverStrings();
  UseBareBoard();
  FormDriver driver(MakeFormSet(kSmallCount));
  double small = Measure(driver, kSmallCount);
  double large = Measure(driver, kLargeCount);
  for (int round = 1; round < kRounds; ++round) {
    small = std::min(small, Measure(driver, kSmallCount));
    large = std::min(large, Measure(driver, kLargeCount));
  }
  std::printf("parse_scaling %.2f\n", large / small);
}
