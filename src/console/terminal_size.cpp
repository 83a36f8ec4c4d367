#include "console/terminal_size.h"

#include <sys/ioctl.h>

namespace yagi {

TerminalSize QueryTerminalSize(int fd) {
  TerminalSize size;
  winsize ws{};
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.Columns = ws.ws_col;
    size.Rows = ws.ws_row;
  }
  return size;
}

}  // namespace yagi
