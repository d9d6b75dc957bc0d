// A test program for tests/scripts/test_program_signals_test.sh: its one
// test starts a private scheduler and a child that reads the scheduler's
// folder, started from a thread of its own (as a test that runs commands
// through std::async does), says "ready", and waits for a signal to end it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "cups_server.h"

TEST(StandIn, HoldsASchedulerAndAChildUntilASignalEndsIt) {
  zqtest::CupsServer server({});
  ZQ_NEED_SCHEDULER(server);
  // The thread waits for its child, as std::system() does, so /proc lists
  // the child under that thread.
  static std::atomic<pid_t> child{0};
  std::thread([root = server.root()] {
    const pid_t pid = fork();
    if (pid == 0) {
      execlp("sh", "sh", "-c", "while ls \"$1\" > /dev/null; do sleep 0.1; done", "reader", root.c_str(), nullptr);
      _exit(127);
    }
    child = pid;
    if (pid > 0) waitpid(pid, nullptr, 0);
  }).detach();
  while (child == 0) usleep(10000);
  ASSERT_GT(child, 0);
  std::printf("ready %s\n", server.root().c_str());
  std::fflush(stdout);
  for (;;) pause();
}
