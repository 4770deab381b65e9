#include "model/Sms2dmWriter.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "model/CardLine.h"
#include "model/Node.h"
#include "model/SafeFile.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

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
    CardLine line;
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
    if (!out.finish(good)) result.error = out.error();
    return result;
}

}  // namespace vorn
