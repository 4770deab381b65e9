#pragma once
// What the tests that compare a window with the command line share.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorn::testing {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef VORN_CLI
// Runs the command line with `arguments` (quoted as a shell reads them), its
// output and errors going to `log`; its exit status.
inline int runVorn(const std::string& arguments, const std::filesystem::path& log) {
    const std::string command =
        std::string("'") + VORN_CLI + "' " + arguments + " > '" + log.string() + "' 2>&1";
    return std::system(command.c_str());
}
#endif

}  // namespace vorn::testing
