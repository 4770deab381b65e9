// Feeds arbitrary bytes to the topography section readers of both physics, in
// both comment modes, then checks that what was read writes out and reads back
// unchanged: a second save of the re-read TIN gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "model/Ice.h"
#include "model/Shallow.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace {

using namespace vorn;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "topo_reader_fuzz: %s\n", what);
        std::abort();
    }
}

// The token reader must match an input stream on any bytes: same values, same
// flags, same position after every operation.
void tokensAsAnInputStream(std::string_view text) {
    std::istringstream stream{std::string(text)};
    TextInput in = TextInput::view(text);
    const char* const ops = "idgdipcdgpcdic";
    for (int k = 0; k < 200 && in.position() < in.size(); ++k) {
        const char op = ops[k % 14];
        long long expected = 0, actual = 0;
        if (op == 'i') {
            int v = 7;
            std::int32_t w = 7;
            stream >> v;
            in.readInt(w);
            expected = v;
            actual = w;
        } else if (op == 'd') {
            double v = 7.5, w = 7.5;
            stream >> v;
            in.readDouble(w);
            check(std::memcmp(&v, &w, sizeof v) == 0, "double differs from the stream's");
        } else if (op == 'g') {
            expected = stream.get();
            actual = in.get();
        } else if (op == 'p') {
            expected = stream.peek();
            actual = in.peek();
        } else {
            stream.clear();
            in.clear();
        }
        check(expected == actual, "token differs from the stream's");
        check(stream.fail() == in.fail() && stream.eof() == in.eof(), "flags differ");
        const auto position = stream.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        check(static_cast<long long>(position) == static_cast<long long>(in.position()),
              "position differs from the stream's");
    }
}

void readAndRewrite(std::string_view text, const Physics& physics, Ice* ice, bool keepComments) {
    Tin tin(physics);
    tin.keepComments = keepComments;
    TextInput in = TextInput::view(text);
    const TopographyReadResult read = readTopography(in, tin, ice);
    check(read.nodeCount == tin.nodes.count(), "node count");
    check(read.boundaryCount == tin.boundarySegments.count(), "boundary count");
    if (ice != nullptr) {
        check(ice->specificGravity >= 0.0001 && ice->specificGravity <= 10.0,
              "specific gravity out of range");
        TextOutput globals;
        ice->writeGlobalProperties(globals);
    }

    // Written values are rounded to 6 decimals, which may make a breakline touch
    // another and be refused when read back; nothing else may be lost. From the
    // second save on the text is a fixed point.
    const std::string written = topographyText(tin);
    Tin back(physics);
    back.keepComments = keepComments;
    TextInput again = TextInput::view(written);
    const TopographyReadResult reread = readTopography(again, back);
    check(reread.skipped.skippedNodeRecords == 0, "a written node record was skipped");
    check(reread.skipped.breaklineSectionsCutShort == 0, "a written breakline lost its node");
    check(reread.skipped.skippedBoundaryRecords == 0, "a written boundary record was skipped");
    check(reread.nodeCount == tin.nodes.count(), "node count changed on re-reading");
    check(reread.breaklineCount + reread.skipped.refusedBreaklines == tin.breaklines.count(),
          "breaklines changed on re-reading");
    check(reread.boundaryCount == tin.boundarySegments.count(), "boundary changed on re-reading");

    const std::string second = topographyText(back);
    Tin third(physics);
    third.keepComments = keepComments;
    TextInput last = TextInput::view(second);
    check(readTopography(last, third).skipped.empty(), "a second save read back with losses");
    check(topographyText(third) == second, "third save differs from the second");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tokensAsAnInputStream(text);
    const Shallow shallow;
    Ice ice;
    for (const bool keepComments : {true, false}) {
        readAndRewrite(text, shallow, nullptr, keepComments);
        readAndRewrite(text, ice, &ice, keepComments);
    }
    return 0;
}
