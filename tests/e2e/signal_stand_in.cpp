// A test program for tests/scripts/test_program_signals_test.sh: its one
// test starts a private scheduler and a child of its own that reads the
// scheduler's folder, says "ready", and waits for a signal to end it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "cups_server.h"

TEST(StandIn, HoldsASchedulerAndAChildUntilASignalEndsIt) {
  zqtest::CupsServer server({});
  ZQ_NEED_SCHEDULER(server);
  const pid_t child = fork();
  if (child == 0) {
    execlp("sh", "sh", "-c", "while ls \"$1\" > /dev/null; do sleep 0.1; done", "reader", server.root().c_str(),
           nullptr);
    _exit(127);
  }
  ASSERT_GT(child, 0);
  std::printf("ready %s\n", server.root().c_str());
  std::fflush(stdout);
  for (;;) pause();
}
