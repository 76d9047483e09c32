#include "engine/base/hii_strings.h"

#include "engine/base/language_table.h"
#include "engine/base/languages.h"
#include "platform/runtime/byte_reader.h"

namespace {

EFI_HII_HANDLE ResolveHandle(EFI_HII_HANDLE handle) {
  return handle == kOwnStrings ? gHiiHandle : handle;
}

EFI_STATUS ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                      std::u16string& text) {
  // Most strings fit here, and are read with one call. It is wiped, as one may be a password.
  char16_t usual[128];
  const std::string code(language);
  size_t size = sizeof(usual);
  EFI_STATUS status =
      gHiiString->GetString(gHiiString, code.c_str(), handle, id, usual, &size, nullptr);
  if (!IsError(status)) text = ReadUtf16Field(BytesOf(usual));
  WipeMemory(usual, sizeof(usual));
  if (status != EFI_BUFFER_TOO_SMALL) return status;

  Buffer large = Buffer::Allocate(size);
  if (!large) return EFI_OUT_OF_RESOURCES;
  status = gHiiString->GetString(gHiiString, code.c_str(), handle, id, large.As<char16_t>().data(),
                                 &size, nullptr);
  if (!IsError(status)) text = ReadUtf16Field(large.View());
  large.Wipe();
  return status;
}

EFI_STATUS ReadStringWithFallbacks(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                   std::string_view language, std::string_view platformLanguage,
                                   std::u16string& text) {
  handle = ResolveHandle(handle);
  const std::string supported = GetHiiLanguages(handle);
  const std::string_view best =
      MatchLanguageList(supported, {language, platformLanguage, kDefaultLanguage, supported});
  if (best.empty()) return EFI_NOT_FOUND;

  EFI_STATUS status = ReadString(handle, id, best, text);
  if (status != EFI_INVALID_LANGUAGE) return status;
  for (const std::string_view other : SplitLanguageList(supported)) {
    status = ReadString(handle, id, other, text);
    if (status != EFI_INVALID_LANGUAGE) break;
  }
  return status;
}

}  // namespace

std::string GetHiiLanguages(EFI_HII_HANDLE handle) {
  if (!gHiiString && IsError(LocateHiiProtocols())) return {};
  char none = 0;
  size_t size = 0;
  if (gHiiString->GetLanguages(gHiiString, handle, &none, &size) != EFI_BUFFER_TOO_SMALL) return {};
  Buffer list = Buffer::Allocate(size + 1);
  char* text = list.As<char>().data();
  return list && !IsError(gHiiString->GetLanguages(gHiiString, handle, text, &size)) ? text : "";
}

EFI_STATUS GetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                  std::string_view language, std::u16string& text) {
  return ReadStringWithFallbacks(handle, id, language, GetDisplayLanguage(), text);
}

EFI_STATUS GetHiiStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string& text) {
  return ReadStringWithFallbacks(handle, id, {}, ReadPlatformLanguage(), text);
}

std::optional<std::u16string> FindHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                            std::string_view language) {
  std::u16string text;
  const EFI_STATUS status = GetHiiStringInLanguage(handle, id, language, text);
  // The firmware calls id 0 an invalid parameter; forms use it for "no text".
  if (!IsError(status) || status == EFI_INVALID_PARAMETER) return text;
  if (!gHiiString) return std::nullopt;
  for (const std::string_view lastResort :
       {std::string_view("DEFAULT_LANGUAGE_CODE"), kDefaultLanguage}) {
    if (!IsError(ReadString(ResolveHandle(handle), id, lastResort, text))) return text;
  }
  return std::nullopt;
}

std::u16string GetHiiStringById(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                std::string_view language) {
  return FindHiiString(handle, id, language).value_or(u"");
}

std::u16string GetString(StringId id, std::string_view language) {
  return GetHiiStringById(gHiiHandle, static_cast<EFI_STRING_ID>(id), language);
}

EFI_STRING_ID SetHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                     std::string_view language, const std::u16string& text) {
  handle = ResolveHandle(handle);
  const std::string best(FindBestLanguage(GetHiiLanguages(handle), language));
  if (best.empty()) return kInvalidStringId;
  const EFI_STATUS status =
      id == 0 ? gHiiString->NewString(gHiiString, handle, &id, best.c_str(), nullptr, text.c_str(),
                                      nullptr)
              : gHiiString->SetString(gHiiString, handle, id, best.c_str(), text.c_str(), nullptr);
  return IsError(status) ? kInvalidStringId : id;
}

EFI_STRING_ID NewHiiStringAllLanguages(EFI_HII_HANDLE handle, const std::u16string& text) {
  if (gLanguageTable.empty()) return SetHiiStringInLanguage(handle, 0, GetDisplayLanguage(), text);

  EFI_STRING_ID id = kInvalidStringId;
  for (const LANGUAGE_ENTRY& language : gLanguageTable) {
    const bool exists = id != kInvalidStringId;
    if (exists && SetHiiStringInLanguage(handle, id, language.code, text) == id) continue;
    // The first language, or one whose ids do not reach that far: it decides the id for all.
    const EFI_STRING_ID created = SetHiiStringInLanguage(handle, 0, language.code, text);
    if (created == kInvalidStringId) continue;
    if (exists) {
      SetHiiStringAllLanguages(handle, id, u"");
      SetHiiStringAllLanguages(handle, created, text);
    }
    id = created;
  }
  return id;
}

void SetHiiStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const std::u16string& text) {
  if (id == 0) return;
  for (const LANGUAGE_ENTRY& language : gLanguageTable)
    SetHiiStringInLanguage(handle, id, language.code, text);
}

void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0) return;
  const std::string supported = GetHiiLanguages(ResolveHandle(handle));
  for (const std::string_view language : SplitLanguageList(supported))
    SetHiiStringInLanguage(handle, id, language, u"");
}
