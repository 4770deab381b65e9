// The mesh generator document's boundary and node generation commands: the
// checks and dialogs around the algorithms of NodeGeneration.h.
#include <algorithm>
#include <array>
#include <cmath>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "model/Node.h"
#include "model/RandomSource.h"
#include "model/Segment.h"
#include "platform/Prompter.h"

namespace vorn {
namespace {

// Shared refusal messages, so the same missing input reads the same from every command below.
constexpr const char* kNoBoundary = "Boundary must be defined first.";
constexpr const char* kNoData = "Data mesh must be defined first.";
constexpr const char* kInvalidSpacing = "Invalid spacing parameter.";

}  // namespace

// The EditRecord is opened before the bed check, so a refusal returns before changed() and the
// record can drop the step.
void CVornMeshDoc::closePolygon(int kind) {
    const EditRecord record(*this, "Define Boundary");
    if (!bed_) return;
    const bool external = kind == 1;
    // Kind 1 (external) always starts a new boundary TIN and replaces the old one; any other kind
    // adds to the existing boundary, creating one only when there is none yet.
    if (external || !boundary_) boundary_ = makeTin();
    defineBoundary(*boundary_, polygon_, external, *bed_);
    // The polygon is emptied once used, so the next polygon is drawn from scratch.
    polygon_.clear();
    changed();
}

// Checks the bed first, so with neither bed nor boundary only the bed message is shown.
bool CVornMeshDoc::boundaryNodesAllowed() {
    if (!bed_) {
        user_.tell("Bed mesh must be defined first.");
        return false;
    }
    if (!boundary_) {
        user_.tell(kNoBoundary);
        return false;
    }
    return true;
}

// A Cancel (empty optional) ends the command without opening an edit step.
void CVornMeshDoc::generateBoundaryNodesCommand() {
    if (!boundaryNodesAllowed()) return;
    const std::optional<double> spacing =
        askNumber("Generate Boundary", "Input desired spacing", "1000.0");
    if (spacing) generateBoundaryNodes(*spacing);
}

// The spacing is checked here and not in the dialog command, so direct callers get the same
// refusal.
bool CVornMeshDoc::generateBoundaryNodes(double spacing) {
    const EditRecord record(*this, "Boundary Nodes");
    // Undone with the rest of the step when the command changes nothing.
    triangulationCurrent_ = false;
    if (!boundaryNodesAllowed()) return false;
    meshOrNew();
    // Zero is refused here, unlike spacingAccepted, which lets a fill take spacing 0.
    if (spacing <= 0) {
        user_.tell(kInvalidSpacing);
        return false;
    }
    // Nodes are placed at 90% of the requested spacing: asking for 1000 gives 900.
    vorn::generateBoundaryNodes(*mesh_, 0.9 * spacing, *boundary_, *bed_);
    // Clearing triangulated_ makes the next triangulateMesh commit the new boundary segments
    // again, and boundaryNodesGenerated_ is what lets it run at all.
    triangulated_ = 0;
    boundaryNodesGenerated_ = 1;
    changed();
    return true;
}

bool CVornMeshDoc::fillAllowed() {
    if (!bed_) {
        user_.tell(kNoData);
        return false;
    }
    if (!boundary_) {
        user_.tell(kNoBoundary);
        return false;
    }
    return true;
}

// Only negative spacing is refused; 0 passes.
bool CVornMeshDoc::spacingAccepted(double spacing) {
    if (spacing >= 0) return true;
    user_.tell(kInvalidSpacing);
    return false;
}

// The spacing is validated before the angle is asked, so a bad spacing stops after one prompt.
void CVornMeshDoc::uniformFill() {
    if (!fillAllowed()) return;
    const char* title = "Generate Uniformly Distributed Nodes";
    const std::optional<double> spacing = askNumber(title, "Input desired spacing", "10.0");
    if (!spacing || !spacingAccepted(*spacing)) return;
    const std::optional<double> angle = askNumber(title, "Input desired angle", "0.0");
    if (angle) uniformFill(*spacing, *angle);
}

bool CVornMeshDoc::uniformFill(double spacing, double angle) {
    const EditRecord record(*this, "Uniform Fill");
    triangulationCurrent_ = false;
    if (!fillAllowed() || !spacingAccepted(spacing)) return false;
    // The angle must be zero or more.
    if (angle < 0) {
        user_.tell("Invalid angle parameter.");
        return false;
    }
    meshOrNew();
    // The uniform fill covers the whole bed; its bounds go into the same four corner slots that
    // areaFill fills from its rectangle.
    const std::array<double, 4> box = bed_->computeBounds(0.01);
    // The boundary is passed as both the area to fill and the boundary, where a region fill passes
    // its region first. fillRandom_ is kept with each undo step, so undoing a fill also rewinds
    // the random sequence.
    fillNodes(*mesh_, spacing, angle, box[0], box[1], box[2], box[3], *boundary_, *bed_, *boundary_,
              fillRandom_);
    changed();
    return true;
}

// The rectangle corners come from the caller; only the spacing is asked, and the angle is fixed at
// 0.
void CVornMeshDoc::areaFill(double x1, double y1, double x2, double y2) {
    if (!fillAllowed()) return;
    const std::optional<double> spacing =
        askNumber("Generate Area Fill Nodes", "Input desired spacing", "10.0");
    if (spacing) areaFill(x1, y1, x2, y2, *spacing);
}

bool CVornMeshDoc::areaFill(double x1, double y1, double x2, double y2, double spacing) {
    const EditRecord record(*this, "Area Fill");
    if (!fillAllowed() || !spacingAccepted(spacing)) return false;
    meshOrNew();
    fillNodes(*mesh_, spacing, 0, x1, y1, x2, y2, *boundary_, *bed_, *boundary_, fillRandom_);
    changed();
    return true;
}

// Five values are asked in turn; a Cancel at any of them ends the command with nothing recorded.
void CVornMeshDoc::radialFill() {
    if (!fillAllowed()) return;
    const char* title = "Generate Radially Distributed Nodes";
    const std::optional<double> xc = askNumber(title, "Input x coordinate of center", "1.0");
    if (!xc) return;
    const std::optional<double> yc = askNumber(title, "Input y coordinate of center", "1.0");
    if (!yc) return;
    const std::optional<double> rmin = askNumber(title, "Input minimum radius", "1.0");
    if (!rmin) return;
    // The count is read as a plain number, so fractions and negatives reach radialFill, which
    // checks them.
    const std::optional<double> lines = askNumber(title, "Input number of radial lines", "16");
    if (!lines) return;
    const std::optional<double> angle = askNumber(title, "Input starting angle", "0.0");
    if (!angle) return;
    radialFill({*xc, *yc, *rmin, *lines, *angle});
}

bool CVornMeshDoc::radialFill(const RadialFillValues& values) {
    const EditRecord record(*this, "Radial Fill");
    triangulationCurrent_ = false;
    if (!fillAllowed()) return false;
    // Truncated as the dialog's integer always was; kept in range before the cast.
    const double count = std::trunc(std::clamp(values.lines, -1.0, 1e9));
    // Example: 16.7 lines becomes 16; 0.5 becomes 0 and is refused. Writing the radius test as !(r
    // > 0) also refuses a NaN radius.
    if (count < 1 || !(values.minimumRadius > 0)) {
        user_.tell("A radial fill needs at least one radial line and a minimum radius above 0.");
        return false;
    }
    meshOrNew();
    // A negative result from fillRadial is the failure that the message below describes.
    if (fillRadial(*mesh_, values.centreX, values.centreY, values.minimumRadius,
                   static_cast<int>(count), values.startAngle, *boundary_, *bed_) < 0) {
        user_.tell(
            "These rings would never reach the edge of the bed, or would need too many "
            "nodes; try a larger minimum radius or fewer radial lines.");
        return false;
    }
    changed();
    return true;
}

// Deleting floating nodes needs only a mesh; every other operation needs a bed and a boundary, and
// the two refines also need a triangulated mesh.
bool CVornMeshDoc::regionAllowed(RegionOperation operation) {
    if (operation == RegionOperation::deleteFloating) {
        if (!mesh_) {
            user_.tell("There is no data to be deleted.");
            return false;
        }
        return true;
    }
    if (!fillAllowed()) return false;
    if ((operation == RegionOperation::refine || operation == RegionOperation::refineYellow) &&
        !triangulated_) {
        user_.tell("Must have triangulated mesh.");
        return false;
    }
    return true;
}

// Any earlier region is replaced by a new empty TIN, which the caller fills through the returned
// reference.
Tin& CVornMeshDoc::makeRegion() {
    region_ = makeTin();
    return *region_;
}

// Only a fill asks for a spacing; a delete asks for confirmation; the refines run at once.
void CVornMeshDoc::runRegionOperation(RegionOperation operation) {
    if (!region_) return;
    double spacing = 0;
    if (operation == RegionOperation::fill) {
        const std::optional<double> asked =
            askNumber("Generate Region Fill Nodes", "Input desired spacing", "10.0");
        if (!asked) return;
        spacing = *asked;
    }
    // A missing mesh or a No answer stops before any edit step is opened.
    if (operation == RegionOperation::deleteFloating &&
        (!mesh_ || !user_.askYesNo("Delete nodes in this region?")))
        return;
    runRegionOperation(operation, spacing);
}

bool CVornMeshDoc::runRegionOperation(RegionOperation operation, double spacing) {
    // Indexed by the operation's enum value, so this order must follow RegionOperation's.
    static const char* const kTexts[] = {"Region Fill", "Delete Floating Nodes in Region",
                                         "Region Refine", "Region Refine (Yellow Triangles)"};
    const EditRecord record(*this, kTexts[static_cast<int>(operation)]);
    if (!region_) return false;
    // The region's pending nodes are committed and its boundary enforced before any operation
    // reads it.
    region_->commitNewNodes();
    region_->enforceBoundary();
    switch (operation) {
        case RegionOperation::fill: {
            // The spacing is checked inside the step, so a refusal leaves the edit count
            // unchanged.
            if (!spacingAccepted(spacing)) return false;
            meshOrNew();
            const std::array<double, 4> box = region_->computeBounds(0.01);
            fillNodes(*mesh_, spacing, 0, box[0], box[1], box[2], box[3], *region_, *bed_,
                      *boundary_, fillRandom_);
            break;
        }
        case RegionOperation::deleteFloating:
            if (!mesh_) return false;
            deleteNodesInRegion(*mesh_, *region_);
            // The selected node may have just been deleted, so the selection moves to the first
            // remaining node.
            currentNode_ = static_cast<Node*>(mesh_->nodes.head());
            break;
        case RegionOperation::refine:
            if (mesh_ && bed_) refineRegion(*mesh_, *region_, *bed_);
            break;
        case RegionOperation::refineYellow:
            // The yellow refine uses the same elevation threshold that highlights triangles.
            if (mesh_ && bed_) refineLargeDifference(*mesh_, *region_, *bed_, elevationThreshold_);
            break;
    }
    changed();
    return true;
}

// Returns nullptr when there is no bed or boundary, or when addNode places no node; otherwise the
// new node, which the caller passes back as previous for the next click.
Node* CVornMeshDoc::addBreaklineNode(double x, double y, Node* previous) {
    if (!bed_ || !boundary_) return nullptr;
    Tin& target = meshOrNew();
    Node* node = addNode(target, x, y, *boundary_, *bed_);
    if (node == nullptr) return nullptr;
    // Breakline nodes are marked fixed.
    node->status = kFixed;
    if (previous != nullptr) {
        // The segment number counts pending and committed breaklines: with 3 committed and 1
        // pending, the new segment is number 5.
        target.addPendingBreakline(new Segment(
            target.newBreaklines.count() + target.breaklines.count() + 1, previous, node));
    }
    changed();
    return node;
}

}  // namespace vorn
