// Undo and redo on large documents, as the windows run them (undo on):
//   - the bed editor on a bed of the generated reach with --bed-points nodes:
//     Triangulate, its undo and redo against the time of Triangulate itself
//     (the peer: the same Tin triangulated with no undo step kept); one node
//     edit through the node dialog, its undo and redo; Set Roughness on every
//     node; and the memory that 1,000 node edits add to the stack;
//   - the mesh generator on a mesh of about --mesh-nodes nodes over the same
//     reach: Triangulate and a condition set by a click (a local edit), each
//     with its undo and redo, and Bisect Boundary Segment.
// Targets: a local edit's undo and redo under 0.1 s each; Triangulate's under
// Triangulate's own time; 1,000 node edits under 10 MB.
//
//   undo_bench [--bed-points N] [--mesh-nodes N] [--file PATH]
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/PointSets.h"
#include "bench/Reach.h"
#include "editors/BedDoc.h"
#include "meshgen/MeshDoc.h"
#include "model/Node.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace {

using vorn::bench::exactText;
using vorn::bench::secondsOf;
using vorn::bench::verdict;

// The process's resident memory, from /proc.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void printStep(const char* name, double edit, double undo, double redo, double limit) {
    std::printf("  %-34s edit %9.6f s  undo %9.6f s  redo %9.6f s  (target < %.3g s: %s)\n", name,
                edit, undo, redo, limit, verdict(undo < limit && redo < limit));
}

void benchBedEditor(const std::string& bedPath) {
    vorn::ScriptedPrompter user;
    vorn::CVorn_BedDoc doc(user);
    doc.setUndoEnabled(true);
    if (!doc.onOpenDocument(bedPath)) {
        std::fprintf(stderr, "cannot open %s\n", bedPath.c_str());
        std::exit(1);
    }
    std::printf("bed editor: %d nodes\n", doc.tin()->nodes.count());

    // The peer: the same bed triangulated with no step kept.
    double plain = 0;
    {
        vorn::Tin again(doc.shallowPhysics);
        vorn::readTopographyFile(bedPath, again);
        plain = secondsOf([&] { again.triangulate(); });
    }
    const double triangulate = secondsOf([&] { doc.triangulate(); });
    const double undo = secondsOf([&] { doc.undoStack().undo(); });
    const double redo = secondsOf([&] { doc.undoStack().redo(); });
    std::printf("  %-34s %8.3f s (the peer: Triangulate with no step kept %.3f s, ratio %.2f)\n",
                "Triangulate with its step", triangulate, plain, triangulate / plain);
    std::printf("  %-34s undo %9.6f s  redo %9.6f s  (target < %.3f s: %s)\n",
                "Triangulate, taken back and again", undo, redo, plain,
                verdict(undo < plain && redo < plain));

    // One node through the node dialog: the step the node dialog pushes.
    auto editNode = [&doc](double z) {
        doc.showNodeDialog();
        doc.nodeDialog().texts.parameter1 = exactText(z);
        doc.applyNodeDialog();
        doc.hideNodeDialog();
    };
    doc.nextNode();
    const double edit = secondsOf([&] { editNode(123.25); });
    const double nodeUndo = secondsOf([&] { doc.undoStack().undo(); });
    const double nodeRedo = secondsOf([&] { doc.undoStack().redo(); });
    printStep("one node edit (node dialog)", edit, nodeUndo, nodeRedo, 0.1);

    const double everywhere = secondsOf([&] {
        user.answer("0.3");
        doc.setRoughness();
    });
    const double everywhereUndo = secondsOf([&] { doc.undoStack().undo(); });
    const double everywhereRedo = secondsOf([&] { doc.undoStack().redo(); });
    std::printf("  %-34s edit %9.6f s  undo %9.6f s  redo %9.6f s\n", "Set Roughness on every node",
                everywhere, everywhereUndo, everywhereRedo);

    const std::size_t stackBefore = doc.undoStack().bytes();
    const double residentBefore = residentMegabytes();
    const double thousand = secondsOf([&] {
        for (int k = 0; k < 1000; ++k) {
            doc.nextNode();
            editNode(100.0 + k * 0.001);
        }
    });
    const double stackMegabytes = static_cast<double>(doc.undoStack().bytes() - stackBefore) / 1e6;
    const double residentGrowth = residentMegabytes() - residentBefore;
    std::printf(
        "  %-34s %8.3f s; the stack grew by %.3f MB (resident memory by %.3f MB) "
        "(target < 10 MB: %s)\n",
        "1,000 node edits", thousand, stackMegabytes, residentGrowth,
        verdict(stackMegabytes < 10 && residentGrowth < 10));
}

void benchMeshGenerator(const std::string& bedPath, std::size_t points, double wantedNodes) {
    vorn::ScriptedPrompter user;
    vorn::CVornMeshDoc doc(user);
    doc.setUndoEnabled(true);
    doc.openBed(bedPath);
    const double spacing = vorn::bench::reachFillSpacing(points, wantedNodes);
    user.answer("10");
    doc.generateBoundaryNodesCommand();
    user.answer(exactText(spacing)).answer("0");
    doc.uniformFill();

    double plain = 0;
    {
        // The peer: the same command on a document that keeps no steps.
        vorn::CVornMeshDoc bare(user);
        bare.openBed(bedPath);
        user.answer("10");
        bare.generateBoundaryNodesCommand();
        user.answer(exactText(spacing)).answer("0");
        bare.uniformFill();
        plain = secondsOf([&] { bare.triangulateMesh(); });
    }
    const double triangulate = secondsOf([&] { doc.triangulateMesh(); });
    std::printf("mesh generator: %d mesh nodes, %d elements\n", doc.mesh()->nodes.count(),
                doc.mesh()->triangles.count());
    const double undo = secondsOf([&] { doc.undoStack().undo(); });
    const double redo = secondsOf([&] { doc.undoStack().redo(); });
    std::printf("  %-34s %8.3f s (the peer: Triangulate with no step kept %.3f s, ratio %.2f)\n",
                "Triangulate with its step", triangulate, plain, triangulate / plain);
    std::printf("  %-34s undo %9.6f s  redo %9.6f s  (target < %.3f s: %s)\n",
                "Triangulate, taken back and again", undo, redo, plain,
                verdict(undo < plain && redo < plain));

    // The inflow end of the reach, clicked.
    const vorn::bench::Point3 inflow = vorn::bench::surveyFramePoint(5.0, 0.0);
    const double condition = secondsOf([&] {
        user.answer("100");
        doc.setConditionAt(inflow.x, inflow.y, 1);
    });
    const double conditionUndo = secondsOf([&] { doc.undoStack().undo(); });
    const double conditionRedo = secondsOf([&] { doc.undoStack().redo(); });
    printStep("Set Inflow by a click", condition, conditionUndo, conditionRedo, 0.1);

    const double bisect = secondsOf([&] { doc.bisectAt(inflow.x, inflow.y); });
    const double bisectUndo = secondsOf([&] { doc.undoStack().undo(); });
    const double bisectRedo = secondsOf([&] { doc.undoStack().redo(); });
    printStep("Bisect Boundary Segment", bisect, bisectUndo, bisectRedo, 0.1);
    std::printf("  the stack holds %.1f MB in %zu steps\n",
                static_cast<double>(doc.undoStack().bytes()) / 1e6, doc.undoStack().count());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t points = 1000000;
    double meshNodes = 200000;
    std::string file = (std::filesystem::temp_directory_path() / "vorn_undo_bench").string();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--bed-points")
            points = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--mesh-nodes")
            meshNodes = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--file")
            file = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const std::string bedPath = file + ".bed";
    if (const std::string error = vorn::bench::writeReachBed(bedPath, points); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    benchBedEditor(bedPath);
    benchMeshGenerator(bedPath, points, meshNodes);
    std::error_code ignored;
    std::filesystem::remove(bedPath, ignored);
    return 0;
}
