// The board's own setup forms, described in this folder's Python files.
#pragma once

#include "board/forms/form_driver.h"
#include "board/forms/question_ids.h"

namespace board {

// Creates the variables of a first boot and publishes the forms.
EFI_STATUS StartSetupForms();

const FormDriver& GetSetupForms();

// Has `handler` answer the setup driver's callbacks about a question.
using QuestionHandler = EFI_STATUS (*)(FormQuestion question, EFI_BROWSER_ACTION action,
                                       EFI_IFR_TYPE_VALUE* value);
void OnFormQuestion(FormQuestion question, QuestionHandler handler);

}  // namespace board
