#include "engine/callbacks/driver_callbacks.h"

#include <algorithm>

#include "engine/base/hii_services.h"
#include "engine/base/hii_strings.h"
#include "engine/callbacks/callback_context.h"
#include "engine/forms/form_packages.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/question_fields.h"
#include "engine/model/setup_data.h"
#include "engine/ports.h"
#include "engine/values/config_routing.h"
#include "engine/values/question_value.h"
#include "engine/values/variable_cache.h"
#include "platform/runtime/byte_reader.h"

namespace {

// A board may name one more question whose password is, or is not, stored encoded.
constexpr struct {
  EFI_GUID formSet;
  uint32_t questionId;
  bool encoded;
} kEncodedPasswordOverride{};

// Either may hold a password.
Buffer gOldQuestionValue;
Buffer gNewStringValue;

void Discard(Buffer& secret) {
  secret.Wipe();
  secret = {};
}

std::optional<EFI_BROWSER_ACTION> GetAction(CallbackRequest request) {
  switch (request) {
    case CallbackRequest::Changing: return EFI_BROWSER_ACTION_CHANGING;
    case CallbackRequest::Retrieve: return EFI_BROWSER_ACTION_RETRIEVE;
    case CallbackRequest::FormOpen: return EFI_BROWSER_ACTION_FORM_OPEN;
    case CallbackRequest::FormClose: return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CallbackRequest::DefaultStandard: return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case CallbackRequest::DefaultManufacturing: return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return std::nullopt;
}

IfrType GetValueType(const Opcode& question) {
  switch (question.Code()) {
    case IfrOp::Checkbox: return IfrType::Boolean;
    case IfrOp::Date: return IfrType::Date;
    case IfrOp::Time: return IfrType::Time;
    case IfrOp::OrderedList: return IfrType::Buffer;
    case IfrOp::String:
    case IfrOp::Password: return IfrType::String;
    case IfrOp::Action: return IfrType::Other;
    case IfrOp::Ref: return IfrType::Ref;
    default: return static_cast<IfrType>(GetQuestionKindFlags(question) & EFI_IFR_NUMERIC_SIZE);
  }
}

EFI_STATUS CallDriver(EFI_HII_HANDLE hiiHandle, EFI_BROWSER_ACTION action,
                      EFI_QUESTION_ID questionId, IfrType type, EFI_IFR_TYPE_VALUE* value,
                      EFI_BROWSER_ACTION_REQUEST& request) {
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = GetConfigAccess(hiiHandle);
  if (!access || !access->Callback) return EFI_UNSUPPORTED;
  const ScopedValue active(gConfigAccessActive, true);
  const ScopedValue inCallback(gInDriverCallback, true);
  return access->Callback(access, action, questionId, static_cast<uint8_t>(type), value, &request);
}

// The board's own forms take EFI_UNSUPPORTED on CHANGING as a refusal. Any other driver means by it
// what the UEFI specification does: no action of its own, so the browser keeps the new value.
bool IsRefusal(const CONTROL_INFO& control, EFI_STATUS status) {
  if (status != EFI_UNSUPPORTED) return IsError(status);
  const PAGE_INFO* page = GetPageRecord(control.pageId);
  return !page || HasBuiltinPage(GetPageFormSetId(*page).guid);
}

// One call of a question's driver, with all that has to be wiped after it.
class QuestionCall {
 public:
  // Takes over the saved values, so that a nested call has its own.
  explicit QuestionCall(const CONTROL_INFO& control)
      : control_(control),
        width_(GetStorageWidth(control.question)),
        oldValue_(std::exchange(gOldQuestionValue, {})),
        typedText_(std::exchange(gNewStringValue, {})) {}
  QuestionCall(const QuestionCall&) = delete;
  QuestionCall& operator=(const QuestionCall&) = delete;

  ~QuestionCall() {
    if (textId_ != kInvalidStringId) ClearStringAllLanguages(control_.hiiHandle, textId_);
    WipeAndFreeString(text_);
    oldValue_.Wipe();
    typedText_.Wipe();
    value_.Wipe();
  }

  EFI_STATUS Run(EFI_BROWSER_ACTION action) {
    // The language question has moved to our own package, which has no Config Access to ask.
    const bool isOwn = control_.hiiHandle == kOwnStrings || control_.hiiHandle == gHiiHandle;
    if (isOwn || !IsQuestionOp(control_.question.Code())) return EFI_SUCCESS;
    value_ = Buffer::Allocate(std::max(width_, sizeof(EFI_IFR_TYPE_VALUE)));
    if (!value_) return EFI_OUT_OF_RESOURCES;
    if (action == EFI_BROWSER_ACTION_FORM_OPEN) return Invoke(action);

    EFI_STATUS status = PrepareValue();
    if (IsError(status)) return status;
    EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
    status = Invoke(action, request);
    if (action == EFI_BROWSER_ACTION_CHANGING && !IsRefusal(control_, status)) {
      status = EFI_SUCCESS;
    }
    if ((!IsError(status) || status == EFI_NOT_FOUND) && HasValue()) StoreReturnedValue();
    // Only once the answer is in the cache: a submit sends it, and a discard drops it.
    if (!IsError(status) && request != EFI_BROWSER_ACTION_REQUEST_NONE) {
      status = ProcessActionRequest(request, control_.pageId);
    }
    if (action == EFI_BROWSER_ACTION_CHANGING && status == EFI_SUCCESS && type_ != IfrType::Ref) {
      Invoke(EFI_BROWSER_ACTION_CHANGED);
    }
    return status;
  }

 private:
  bool HasValue() const { return type_ != IfrType::Other && type_ != IfrType::Ref; }
  bool HasTypedPassword() const { return control_.question.Is(IfrOp::Password) && typedText_; }

  // Lets the argument be the new value, and the cache hold the old one.
  EFI_STATUS PrepareValue() {
    type_ = GetValueType(control_.question);
    if (type_ == IfrType::Other) {
      const EFI_STRING_ID configuration = control_.question.As<EFI_IFR_ACTION>().QuestionConfig;
      WriteAt(value_.Span(), 0, configuration);
    }
    if (!HasValue()) return EFI_SUCCESS;
    if (HasTypedPassword()) {
      CopyBytes(value_.Span().first(width_), typedText_.View());
    } else {
      const EFI_STATUS status = GetVariableValue(
          control_.variableIndex, GetQuestionOffset(control_), width_, value_.data());
      if (IsError(status)) return status;
    }
    if (oldValue_) SetQuestionBytes(control_, oldValue_.View());
    return type_ == IfrType::String ? PassAsString() : EFI_SUCCESS;
  }

  EFI_STATUS PassAsString() {
    text_ = ReadUtf16Field(value_.View().first(width_));
    textId_ = NewHiiStringAllLanguages(control_.hiiHandle, text_);
    value_.Wipe();
    WriteAt(value_.Span(), 0, textId_);
    return textId_ != kInvalidStringId ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }

  EFI_STATUS Invoke(EFI_BROWSER_ACTION action) {
    const ScopedValue context(gCallbackContext, {control_.hiiHandle, control_.variableIndex});
    return InvokeConfigAccessCallback(control_.hiiHandle, control_.questionId, type_,
                                      value_.As<EFI_IFR_TYPE_VALUE>().data(), action,
                                      control_.pageId);
  }

  // Leaves the driver's request to the caller.
  EFI_STATUS Invoke(EFI_BROWSER_ACTION action, EFI_BROWSER_ACTION_REQUEST& request) {
    const ScopedValue context(gCallbackContext, {control_.hiiHandle, control_.variableIndex});
    const EFI_STATUS status = CallDriver(control_.hiiHandle, action, control_.questionId, type_,
                                         value_.As<EFI_IFR_TYPE_VALUE>().data(), request);
    if (!IsError(status)) PurgeRemovedPages();
    return status;
  }

  void StoreReturnedValue() {
    if (type_ != IfrType::String) {
      SetQuestionBytes(control_, value_.View());
      return;
    }
    std::optional<std::u16string> text =
        FindHiiString(control_.hiiHandle, ReadAt<EFI_STRING_ID>(value_.View(), 0));
    if (!text) return;
    if (control_.type != ControlType::Password || !IsEncodedPasswordControl(control_)) {
      SetQuestionText(control_, *text);
    } else if (HasTypedPassword() || *text != text_) {
      // Anything else is the cached value coming back, which is encoded already.
      const std::u16string_view cut = std::u16string_view(*text).substr(0, width_ / 2);
      SetQuestionBytes(control_, EncodePassword(cut, width_).View());
    }
    WipeAndFreeString(*text);
  }

  // A copy, as the driver's request may close the page that owns the control.
  const CONTROL_INFO control_;
  const size_t width_;
  Buffer oldValue_;
  Buffer typedText_;
  IfrType type_ = IfrType::Undefined;
  Buffer value_;
  std::u16string text_;
  EFI_STRING_ID textId_ = kInvalidStringId;
};

}  // namespace

void SaveOldQuestionValue(const CONTROL_INFO* control) {
  Discard(gOldQuestionValue);
  if (!control || !control->interactive) return;
  Buffer value = Buffer::Allocate(GetStorageWidth(control->question));
  GetVariableValue(control->variableIndex, GetQuestionOffset(*control), value.size(), value.data());
  gOldQuestionValue = std::move(value);
}

void SaveNewStringValue(const CONTROL_INFO& control, std::u16string_view text) {
  Discard(gNewStringValue);
  if (!control.interactive) return;
  gNewStringValue = Buffer::Allocate(GetQuestionWidth(control.question));
  CopyBytes(gNewStringValue.Span(), BytesOfRange(text));
}

EFI_STATUS CallQuestionCallback(const CONTROL_INFO& control, CallbackRequest request) {
  QuestionCall call(control);
  const std::optional<EFI_BROWSER_ACTION> action = GetAction(request);
  return action ? call.Run(*action) : EFI_UNSUPPORTED;
}

void CallAllQuestionCallbacks(CallbackRequest request) {
  const ScopedValue inCallback(gInDriverCallback, true);
  ForEachLiveControl([request](const CONTROL_INFO& control) {
    if (!control.interactive) return;
    SaveOldQuestionValue(nullptr);
    CallQuestionCallback(control, request);
  });
}

EFI_STATUS CallActionCallback(const CONTROL_INFO& control) {
  EFI_IFR_TYPE_VALUE value{.ref = {}};
  value.string = GetQuestionPrompt(control.question);
  const ScopedValue context(gCallbackContext, {control.hiiHandle, control.variableIndex});
  return InvokeConfigAccessCallback(control.hiiHandle, control.questionId, IfrType::Other, &value,
                                    EFI_BROWSER_ACTION_CHANGING, control.pageId);
}

EFI_STATUS RouteActionConfig(const CONTROL_INFO& control) {
  if (!control.question) return EFI_UNSUPPORTED;
  const EFI_STRING_ID id = control.question.As<EFI_IFR_ACTION>().QuestionConfig;
  if (!control.question.Is(IfrOp::Action) || id == 0 || id == kInvalidStringId) return EFI_SUCCESS;
  const std::u16string configuration = GetHiiStringById(control.hiiHandle, id);
  return configuration.empty() ? EFI_SUCCESS : RouteConfigString(configuration);
}

void NotifyQuestionChanged(EFI_HII_HANDLE hiiHandle, EFI_QUESTION_ID questionId, uint64_t number) {
  EFI_IFR_TYPE_VALUE value{.ref = {}};
  value.u64 = number;
  EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
  CallDriver(hiiHandle, EFI_BROWSER_ACTION_CHANGED, questionId, IfrType::Uint64, &value, ignored);
  PurgeRemovedPages();
}

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE hiiHandle, EFI_QUESTION_ID questionId,
                                      IfrType type, EFI_IFR_TYPE_VALUE* value,
                                      EFI_BROWSER_ACTION action, size_t pageId) {
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  const EFI_STATUS status = CallDriver(hiiHandle, action, questionId, type, value, request);
  if (IsError(status)) return status;
  PurgeRemovedPages();
  return request != EFI_BROWSER_ACTION_REQUEST_NONE ? ProcessActionRequest(request, pageId)
                                                    : EFI_SUCCESS;
}

bool IsEncodedPasswordControl(const CONTROL_INFO& control) {
  const PAGE_INFO* page = GetPageRecord(control.pageId);
  if (page && control.questionId == kEncodedPasswordOverride.questionId &&
      GetPageFormSetId(*page).guid == kEncodedPasswordOverride.formSet) {
    return kEncodedPasswordOverride.encoded;
  }
  return control.variableIndex == kPasswordVariable ||
         control.variableIndex == kDriveSecurityStatusVariable;
}
