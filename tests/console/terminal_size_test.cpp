// The size a picture fills: asked of a real (pseudo-)terminal, or the
// classic 80 x 24 when there is none to ask.
#include "console/terminal_size.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <sstream>

#include "console/console.h"

namespace yagi {
namespace {

TEST(TerminalSize, WithoutATerminalIsEightyByTwentyFour) {
  for (const int fd : {-1, 9999}) {
    const TerminalSize size = QueryTerminalSize(fd);
    EXPECT_EQ(size.Columns, 80) << fd;
    EXPECT_EQ(size.Rows, 24) << fd;
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(QueryTerminalSize(pipeFds[1]).Columns, 80);  // a pipe has no window
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

TEST(TerminalSize, TheConsoleAsksItsTerminalEachTime) {
  int master = -1;
  int slave = -1;
  winsize ws{};
  ws.ws_col = 132;
  ws.ws_row = 43;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);

  std::istringstream in;
  std::ostringstream out;
  ConsoleOptions options;
  options.OutputIsTerminal = true;
  options.TerminalFd = slave;
  const Console console(in, out, options);
  EXPECT_EQ(console.terminalSize().Columns, 132);
  EXPECT_EQ(console.terminalSize().Rows, 43);

  ws.ws_col = 100;  // the user widens the window
  ws.ws_row = 30;
  ASSERT_EQ(::ioctl(slave, TIOCSWINSZ, &ws), 0);
  EXPECT_EQ(console.terminalSize().Columns, 100);
  EXPECT_EQ(console.terminalSize().Rows, 30);

  ws.ws_col = 0;  // a terminal that reports nothing
  ws.ws_row = 0;
  ASSERT_EQ(::ioctl(slave, TIOCSWINSZ, &ws), 0);
  EXPECT_EQ(console.terminalSize().Columns, 80);
  EXPECT_EQ(console.terminalSize().Rows, 24);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace yagi
