#pragma once

#include "engine/model/records.h"

// Finds the destination of a REF that names a question, a form set or a device, or that takes its
// target from its default value. A page of another form set becomes a child of the REF's page.
void ResolveCrossFormSetRef(CONTROL_INFO& control);
