#include "model/Sms2dmWriter.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/Parallel.h"
#include "model/RecordWriter.h"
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
    errno = 0;
    if (std::fputs("MESH2D\n", out.stream()) < 0) {
        out.finish(false);
        result.error = out.error();
        return result;
    }

    // Both walks wait on memory more than they compute: on large TINs they run
    // side by side (the index writes only the nodes, the list is only read).
    std::vector<const Triangle*> triangles;
    const auto listActive = [&tin, &triangles] {
        triangles.reserve(static_cast<std::size_t>(tin.triangles.count()));
        for (const Triangle* t : each<Triangle>(tin.triangles))
            if (t->isActive()) triangles.push_back(t);
    };
    const auto indexNodes = [&tin] { tin.nodes.rebuildIndex(); };
    if (worthTwoThreads(static_cast<std::size_t>(tin.triangles.count()))) {
        inParallel(indexNodes, listActive);
    } else {
        indexNodes();
        listActive();
    }
    // Records: the active triangles in list order, then the nodes (found by
    // position in the index just built, which the two threads only read).
    const std::int32_t nodeCount = tin.nodes.count();
    const RecordsWritten written = writeRecords(
        out.stream(), triangles.size() + static_cast<std::size_t>(nodeCount),
        [&](std::size_t i, RecordText& text) {
            if (i < triangles.size()) {
                text.card("E3T").add(i + 1);
                for (const Node* corner : triangles[i]->nodes) {
                    if (corner == nullptr || corner->index < 0 || corner->index >= nodeCount)
                        return false;
                    text.add(corner->index + 1);
                }
                text.add(1).endLine();
            } else {
                const auto position = static_cast<std::int32_t>(i - triangles.size()) + 1;
                const auto* n = static_cast<const Node*>(tin.nodes.at(position));
                text.card("ND").add(position).add(n->x).add(n->y).add(n->z);
                text.endLine();
            }
            return true;
        });
    if (written.refused != RecordsWritten::kNone) {
        out.abandon();
        result.error = "cannot write " + path + ": triangle " +
                       std::to_string(triangles[written.refused]->number) +
                       " has a corner outside the node list";
        return result;
    }
    if (!out.finish(!written.writeFailed)) {
        result.error = out.error();
        return result;
    }
    result.triangles = static_cast<std::int32_t>(triangles.size());
    result.nodes = nodeCount;
    return result;
}

}  // namespace vorn
