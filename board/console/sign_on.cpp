#include "board/console/sign_on.h"

namespace board {

void WriteSignOn(const PostServicesProtocol& post) {
  post.WritePostMessage(u"Zelt reference board");
  post.WritePostMessage(u"Press DEL or F2 to enter setup, F8 for the boot menu");
}

}  // namespace board
