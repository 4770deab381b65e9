#include "model/Sms2dmWriter.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/Node.h"
#include "model/SafeFile.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// One record at a time; the string keeps its capacity between records, so
// writing millions of lines allocates nothing after the first.
class LineBuilder {
public:
    LineBuilder() { line_.reserve(128); }
    void start(const char* card) { line_.assign(card); }
    template <class Number>
    void add(Number v) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        line_ += ' ';
        line_.append(digits, end);
    }
    bool writeTo(std::FILE* f) {
        line_ += '\n';
        return std::fwrite(line_.data(), 1, line_.size(), f) == line_.size();
    }

private:
    std::string line_;
};

}  // namespace

Sms2dmResult writeSms2dm(Tin& tin, const std::string& path) {
    Sms2dmResult result;
    SafeFile out(path);
    if (!out.open()) {
        result.error = out.error();
        return result;
    }
    std::FILE* f = out.stream();
    errno = 0;
    bool good = std::fputs("MESH2D\n", f) >= 0;

    tin.nodes.rebuildIndex();
    LineBuilder line;
    for (Triangle* t : each<Triangle>(tin.triangles)) {
        if (!good) break;
        if (!t->isActive()) continue;
        line.start("E3T");
        line.add(++result.triangles);
        for (const Node* corner : t->nodes) {
            if (corner == nullptr || corner->index < 0 || corner->index >= tin.nodes.count()) {
                result.error = "cannot write " + path + ": triangle " + std::to_string(t->number) +
                               " has a corner outside the node list";
                return result;
            }
            line.add(corner->index + 1);
        }
        line.add(1);
        good = line.writeTo(f);
    }
    for (const Node* n : each<Node>(tin.nodes)) {
        if (!good) break;
        line.start("ND");
        line.add(++result.nodes);
        line.add(n->x);
        line.add(n->y);
        line.add(n->z);
        good = line.writeTo(f);
    }
    if (!good) {
        result.error = "cannot write " + path;
        if (errno != 0) result.error += std::string(": ") + std::strerror(errno);
        out.abandon();
        return result;
    }
    if (!out.commit()) result.error = out.error();
    return result;
}

}  // namespace vorn
