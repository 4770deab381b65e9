#pragma once

namespace vorn::cli {

// Replaces this process by vorn-full (beside this program's executable) with
// the same arguments. Returns only when that fails: the message is printed and
// the exit code is 1.
int runInFullProgram(char** argv);

}  // namespace vorn::cli
