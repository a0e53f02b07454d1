#pragma once
/// Runs a program of ours as a child process and collects what it printed, for tests of the
/// command line.

#include <string>
#include <vector>

namespace engine::testing {

struct ProgramResult {
  /// The exit status, or 128 + the signal number when a signal ended it.
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Starts `program` with `args` (no shell; the environment is inherited, stdin is /dev/null),
/// waits for it and returns its exit status, stdout and stderr. Throws std::runtime_error when
/// it cannot be started.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace engine::testing
