// From a question's widget to the edit cache and the driver that owns the question.
#pragma once

#include "pages/model/node.h"

// The handler of a row's button or value widget.
void OnQuestionEvent(GUI_NODE& node, WIDGET_EVENT& event);

// Has all texts shown in the language that the edit cache holds. False when they are already.
bool AdoptEditedLanguage();
