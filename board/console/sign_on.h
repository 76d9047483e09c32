#pragma once

#include "platform/protocols/post_services.h"

namespace board {

// Writes the board's name and the POST keys on the text screen.
void WriteSignOn(const PostServicesProtocol& post);

}  // namespace board
