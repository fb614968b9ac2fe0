// A program that embeds the interpreter ends it while a daemon thread is
// still inside one of the module's calls, and lives on afterwards: the thread
// wakes only once the interpreter has finished, when nothing of it may be
// touched, and the program's exit handlers then run around it. Each case runs
// in a child process, which must end by its own exit, with status 0 and
// nothing on stderr.
#include <Python.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

namespace {

struct Ended {
  int status = 0;
  std::string err;
};

// Runs `script` in an interpreter embedded in a child process, ends the
// interpreter, then waits `after` before the child exits.
Ended run_and_outlive(const std::string& script, std::chrono::milliseconds after) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[1]);
    Py_InitializeEx(0);
    const std::string path = "import sys\nsys.path.insert(0, '" VELMORIC_MODULE_DIR "')\n";
    if (PyRun_SimpleString((path + script).c_str()) != 0) std::_Exit(3);
    if (Py_FinalizeEx() != 0) std::_Exit(4);
    std::this_thread::sleep_for(after);
    std::exit(0);
  }
  close(pipe_fds[1]);
  Ended out;
  char buf[4096];
  for (ssize_t got; (got = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.err.append(buf, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  waitpid(child, &out.status, 0);
  return out;
}

// The daemon thread is inside Python code that the call runs (a conversion
// protocol that sleeps) when the interpreter ends, and wakes after it has
// finished; CPython then ends the thread, unwinding the call's frames.
std::string asleep_inside(const std::string& call) {
  return R"(
import threading, time
import velmoric as vm
inside = threading.Event()
class Slow:
    def __float__(self):
        inside.set()
        time.sleep(0.3)
        return 1.0
    __index__ = lambda self: int(self.__float__())
report = {"symbol": "S", "date": 1.0, "filing_date": 2.0, "period": "Q1",
          "data": {"market_cap": Slow(), "shareholders_equity": 2.0}}
def work():
    while True:
        )" + call + R"(
threading.Thread(target=work, daemon=True).start()
assert inside.wait(30), "the call never reached the sleeping conversion"
)";
}

void expect_clean_end(const Ended& e) {
  ASSERT_TRUE(WIFEXITED(e.status)) << "ended by signal " << (WIFSIGNALED(e.status) ? WTERMSIG(e.status) : 0)
                                   << "\n" << e.err;
  EXPECT_EQ(WEXITSTATUS(e.status), 0);
  EXPECT_EQ(e.err, "");
}

struct Case {
  const char* what;
  std::string call;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.call; }

class AsleepInside : public testing::TestWithParam<Case> {};

TEST_P(AsleepInside, TheThreadWakesAfterTheInterpreterHasFinished) {
  expect_clean_end(run_and_outlive(asleep_inside(GetParam().call), std::chrono::milliseconds(800)));
}

// A scalar argument is converted while the call holds nothing of its own, so
// the thread's ending unwinds through the call guard itself and ends the
// thread there.
INSTANTIATE_TEST_SUITE_P(
    Calls, AsleepInside,
    testing::Values(Case{"report_figure", "vm.price_to_book([report] * 50)"},
                    Case{"series_element", "vm.sma([1.0, 2.0, Slow(), 4.0], 2)"},
                    Case{"configuration_value", "vm.rsi([1.0, 2.0, 3.0, 4.0], {'period': Slow()})"},
                    Case{"scalar_argument", "vm.pivot_points(Slow(), 1.0, 1.0)"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// The daemon thread computes without the interpreter lock while the
// interpreter ends: through the exit handlers (the module's static destructors
// among them), or asking for the lock back after the interpreter has finished.
class ComputingWithoutTheLock : public testing::TestWithParam<int> {};

TEST_P(ComputingWithoutTheLock, WhenTheInterpreterEnds) {
  expect_clean_end(run_and_outlive(R"(
import threading, time
import numpy as np
import velmoric as vm
c = np.abs(100 + np.cumsum(np.random.default_rng(0).normal(0, 1, 5_000_000))) + 5
started = threading.Event()
def work():
    started.set()
    while True:
        vm.kama(c)
threading.Thread(target=work, daemon=True).start()
started.wait()
time.sleep(0.05)
)", std::chrono::milliseconds(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(MillisecondsAfter, ComputingWithoutTheLock, testing::Values(0, 100));

}  // namespace
