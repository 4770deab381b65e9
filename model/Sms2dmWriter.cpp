#include "model/Sms2dmWriter.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Node.h"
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

    tin.nodes.rebuildIndex();
    std::vector<const Triangle*> triangles;
    triangles.reserve(static_cast<std::size_t>(tin.triangles.count()));
    for (const Triangle* t : each<Triangle>(tin.triangles))
        if (t->isActive()) triangles.push_back(t);
    std::vector<const Node*> nodes;
    nodes.reserve(static_cast<std::size_t>(tin.nodes.count()));
    for (const Node* n : each<Node>(tin.nodes)) nodes.push_back(n);

    // Records: the active triangles in list order, then the nodes.
    const std::int32_t nodeCount = tin.nodes.count();
    const RecordsWritten written = writeRecords(
        out.stream(), triangles.size() + nodes.size(), [&](std::size_t i, RecordText& text) {
            if (i < triangles.size()) {
                text.card("E3T").add(i + 1);
                for (const Node* corner : triangles[i]->nodes) {
                    if (corner == nullptr || corner->index < 0 || corner->index >= nodeCount)
                        return false;
                    text.add(corner->index + 1);
                }
                text.add(1).endLine();
            } else {
                const Node* n = nodes[i - triangles.size()];
                text.card("ND").add(i - triangles.size() + 1).add(n->x).add(n->y).add(n->z);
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
    result.nodes = static_cast<std::int32_t>(nodes.size());
    return result;
}

}  // namespace vorn
