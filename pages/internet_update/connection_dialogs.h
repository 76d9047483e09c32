// The dialogs in which the user says how to reach the internet.
#pragma once

#include "pages/internet_update/update_connection.h"

// Begins with the choice of the connection's type. `connect` gets the result, unless the user
// cancels; the password is wiped when it returns.
void AskForConnection(void (*connect)(const CONNECTION_SETTINGS& settings));
