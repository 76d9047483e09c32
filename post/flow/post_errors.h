#pragma once

// Announces the start of the POST flow, and lets the board show what it has found wrong. The
// user may ask for setup there.
void ReportPostErrors();
