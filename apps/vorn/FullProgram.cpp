/*
 * Re-runs the same arguments as vorn-full from the running executable's folder, which it finds
 * through the Linux /proc/self/exe link.
 */
#include "FullProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorn::cli {

int runInFullProgram(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "vorn: cannot find this program's folder: %s\n", ec.message().c_str());
        return 1;
    }
    const std::string full = (self.parent_path() / "vorn-full").string();
    // execv returns only on failure, so the next line runs only then, with errno giving the
    // reason.
    execv(full.c_str(), argv);
    std::fprintf(stderr, "vorn: cannot run %s: %s\n", full.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace vorn::cli
