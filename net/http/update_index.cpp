#include "net/http/update_index.h"

#include <algorithm>

#include "engine/base/text.h"
#include "net/debug_print.h"
#include "platform/runtime/ascii_scan.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr size_t kMaxEntries = 20;
// Far more than a URL may hold, so a path that is cut here is never fetched.
constexpr size_t kMaxPathLength = 1024;
constexpr size_t kNowhere = std::string_view::npos;

// Moves past the next such tag, and gives the rest of its line.
std::optional<std::string_view> TakeValue(std::string_view& text, std::string_view tag) {
  const size_t start = text.find(tag);
  if (start == kNowhere) {
    NetDebugPrint("can't find %a\n", tag);
    return std::nullopt;
  }
  text.remove_prefix(start + tag.size());
  std::string_view value = SkipAny(text.substr(0, text.find('\n')), " \t");
  if (value.ends_with('\r')) value.remove_suffix(1);
  return value;
}

// Day, month and year, as far as there are slashes between them.
void GetReleaseDate(std::string_view value, IDX_RECORD& record) {
  const auto takeNumber = [&value] {
    value = SkipAny(value, " \t");
    const uint64_t number = TakeDecimal(value).value_or(0);
    const size_t slash = value.find('/');
    value = slash == kNowhere ? std::string_view() : value.substr(slash + 1);
    return number;
  };
  if (value.find('/') == kNowhere) return;
  record.Day = takeNumber();
  if (value.find('/') != kNowhere) {
    record.Month = takeNumber();
    record.Year = takeNumber();
  }
  NetDebugPrint("Day=%d    Month=%d    Year=%d\n", record.Day, record.Month, record.Year);
}

void GetPath(std::string_view value, IDX_RECORD& record) {
  const char separator = value.find('\\') != kNowhere ? '\\' : '/';
  if (value.find(separator) == kNowhere) {
    NetDebugPrint("GetPath: can't find symbol\n");
    return;
  }
  const std::string_view path = value.substr(value.find(separator), kMaxPathLength);
  const size_t split = path.rfind(separator);
  record.ROMPath = AsciiToWide(path.substr(0, split));
  record.Name = AsciiToWide(path.substr(split + 1));
  NetDebugPrint("Rom path is %s\n", record.ROMPath);
  NetDebugPrint("Rom name is %s\n", record.Name);
}

// An entry ends where the next begins, so that one with a line missing borrows no other's file.
std::optional<IDX_RECORD> TakeEntry(std::string_view& text) {
  auto version = TakeValue(text, kVersionTag);
  if (!version) return std::nullopt;
  IDX_RECORD record{.Version = TakeDecimal(*version).value_or(0)};
  NetDebugPrint("Version=%04d\n", record.Version);

  std::string_view entry = text.substr(0, text.find(kVersionTag));
  const auto date = TakeValue(entry, kDateTag);
  if (!date) return record;
  GetReleaseDate(*date, record);
  if (const auto path = TakeValue(entry, kPathTag)) GetPath(*path, record);
  return record;
}

}  // namespace

std::vector<IDX_RECORD> AnalyzeIdx(std::string_view text) {
  constexpr std::string_view kRule = "==============================================";
  NetDebugPrint("%a\nAnalyzeIdx\n%a\n", kRule, kRule);

  std::vector<IDX_RECORD> records;
  std::optional<IDX_RECORD> newest;
  while (records.size() < kMaxEntries) {
    const auto entry = TakeEntry(text);
    if (!entry) break;
    records.push_back(*entry);
    if (entry->Name.empty() || (newest && entry->Version < newest->Version)) continue;
    newest = entry;
    NetDebugPrint("Now version is :%04d\n", newest->Version);
  }
  if (!newest) return {};

  IDX_RECORD& summary = records.front();
  summary.Version = newest->Version;
  summary.Name = newest->Name;
  summary.ROMPath = newest->ROMPath;
  return records;
}
