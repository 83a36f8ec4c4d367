// A helper program started as the tools start every program they run (nec2c,
// the desktop's opener): found on the search path and handed an argument
// vector, never a shell; standard input on /dev/null, standard output and
// error together in one file of the caller's; none of the caller's blocked
// signals held at its start, so that it takes Ctrl-C as any program does;
// optionally the leader of a process group of its own, so that its own
// children can be ended with it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace yagi {

struct ChildSpawn {
  std::vector<std::string> Argv;  // Argv[0] names the program; at least it
  // Created owner-only (0600) if missing, emptied if there.
  std::string OutputPath = "/dev/null";
  bool OwnProcessGroup = false;
};

// 0 with the child's process in `pid`, else posix_spawnp's error (ENOENT:
// no such program on the search path) and `pid` untouched.
int SpawnChild(const ChildSpawn& spawn, pid_t& pid);

}  // namespace yagi
