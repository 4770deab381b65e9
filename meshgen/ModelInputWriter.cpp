/*
 * Turns a ModelInput and its triangulated mesh into the text of a model input file and writes it:
 * a header of run parameters and counts, node lines, the inside triangles as elements, boundary
 * segments, segment records and then the mesh's breaklines. Counts in the header are taken from
 * the mesh and record list at write time, not from the counts stored in the ModelInput.
 * saveModelInputFile sets the needed order: renumber the nodes, build the segment records, then
 * write, so that every node number written matches the renumbered mesh. Columns follow the layout
 * readModelInput expects, so a written file can be read back.
 */
#include "meshgen/ModelInputWriter.h"

#include <cstdio>

#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputRenumbering.h"
#include "model/BoundaryCondition.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/SafeFile.h"
#include "model/Segment.h"
#include "model/ShallowNode.h"
#include "model/TextOutput.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// -1 stands for a missing node, so a broken reference shows up in the file instead of stopping the
// write.
std::int32_t numberOf(const Node* node) { return node != nullptr ? node->number : -1; }

// Nodes that are not ShallowNodes give their third parameter as roughness.
double roughnessOf(const Node& node) {
    const auto* shallow = dynamic_cast<const ShallowNode*>(&node);
    return shallow != nullptr ? shallow->roughness : node.parameter(2);
}

// Every text line of the file ends in "\r\n"; `line` holds the line's text
// before its end.
void line(TextOutput& out, std::string_view text) { out.text(text).endLine(); }

// All 20 run parameters are written whatever the transient flag is; the reader reads them only
// when that flag is 1.
void writeHeader(TextOutput& out, const ModelInput& in, const Tin& mesh) {
    out.text(" Transient analysis = ").integer(in.transient).endLine();
    out.text(" Mesh type = ").integer(in.meshType).endLine();
    out.text(" Number of Time Steps = ").integer(in.timeSteps).endLine();
    out.text(" Delta t Acceleration Factor = ").real(in.accelerationFactor).endLine();
    out.text(" Time = ").real(in.time).endLine();
    out.text(" Delta t = ").real(in.deltaT).endLine();
    out.text(" Theta = ").real(in.theta).endLine();
    out.text(" UW = ").real(in.uw).endLine();
    out.text(" Eddy Viscosity Bed Shear Parameter = ").real(in.bedShearEddy).endLine();
    out.text(" Boundary UW Code \t\t = ").integer(in.boundaryUwCode);
    line(out, "\tzero for no BUW one for no xBUW two for no yBUW three for all BUW on");
    out.text(" Groundwater Storativity\t\t = ").real(in.storativity).endLine();
    out.text(" Diffusive wave Solution = ").integer(in.diffusiveWave);
    line(out, "\t zero for fully dynamic only");
    out.text(" UW Jacobian terms included = ").real(in.uwJacobian);
    line(out, "\t zero for not included");
    out.text(" Plot Code \t\t\t\t\t= ").integer(in.plotCode);
    line(out, "\t zero for xsec one for contour two for velocity and three for threeD");
    out.text(" Transient Boundary Condition = ").integer(in.transientBoundary);
    line(out, "\t zero for Steady BCs");
    out.text(" Maximum Number of Iterations = ").integer(in.maxIterations).endLine();
    out.text(" Small Depths Occur \t= ").integer(in.smallDepths);
    line(out, "\t zero for no small depth calculations");
    out.text(" Jacobian Terms included = ").integer(in.jacobianTerms);
    line(out, "\t zero for not included");
    out.text(" Eddy Viscosity Constant = ").real(in.eddyConstant).endLine();
    out.text(" Minimum Depth for Groundwater Flow Calculation = ")
        .real(in.minGroundwaterDepth)
        .endLine();
    out.text(" Eddy Viscosity Horizontal Shear Paramter = ").real(in.horizontalShearEddy).endLine();
    out.text(" Groundwater Transmissivity\t\t = ").real(in.transmissivity).endLine();
    out.text(" Dimensions = ").integer(in.dimensions).endLine();
    out.text(" Number of Variables = ").integer(in.variableCount).endLine();
    // The flow model takes the same table whatever the description holds.
    line(out, " [K] governing equation numbers ");
    // Three rows of four ones, independent of variableCount and equationNumbers.
    for (int row = 0; row < 3; ++row) line(out, "\t 1 \t 1 \t 1 \t\t 1 ");

    // Only active triangles are written as elements, so the element count has to count those
    // alone.
    std::int32_t inside = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles))
        if (t->isActive()) ++inside;
    out.text(" Number of Parameters = ").integer(in.parameterCount).endLine();
    out.text(" Number of Boundary Parameters = ").integer(in.boundaryParameterCount).endLine();
    out.text(" Number of Nodes = ").integer(mesh.nodes.count()).endLine();
    out.text(" Number of Elements = ").integer(inside).endLine();
    out.text(" Number of  Boundary Elements = ").integer(mesh.boundarySegments.count()).endLine();
    out.text(" Number of  Boundary Segments = ").integer(in.segmentRecords.count());
    line(out, " ");
}

void writeNodes(TextOutput& out, const ModelInput& in, const Tin& mesh) {
    out.endLine();
    line(out, " Node Information ");
    out.endLine();
    line(out, " Node #, Coordinates, Parameters, Variables");
    out.endLine();
    // With a positive averageOutflowElevation each node gets its own depth from initialDepth;
    // otherwise every node gets the same inflowElevationEstimate.
    const bool sloped = in.averageOutflowElevation > 0;
    for (const Node* node : each<Node>(mesh.nodes)) {
        out.integer(node->number).put('\t');
        out.text(node->status == kFixed ? "x " : node->status == kSliding ? "s " : "  ");
        // Coordinates are written in fixed notation and the stream returns to general notation for
        // the remaining values.
        out.setFixed().real(node->x).put('\t').real(node->y).put('\t').setGeneral();
        // The literal 10 fills the column that readNode reads and discards.
        out.real(node->z).put('\t').real(roughnessOf(*node)).put('\t').text("10 \t");
        if (sloped) {
            out.real(in.initialDepth(*node));
            line(out, "\t0.0\t0.0");
        } else {
            out.real(in.inflowElevationEstimate);
            line(out, "\t0\t0");
        }
    }
}

// Triangle numbers are written as stored; after renumberForNarrowBand they also count outside
// triangles, so the written element numbers can have gaps.
void writeElements(TextOutput& out, const Tin& mesh) {
    out.endLine();
    line(out, " Element Information ");
    out.endLine();
    line(out, " Element #, vtype, gtype, nodes");
    out.endLine();
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive()) continue;
        out.integer(t->number).text("\t210\t210\t");
        for (const Node* corner : t->nodes) out.integer(numberOf(corner)).put('\t');
        line(out, "0.0\t0.0\t0.0");
    }
}

// After the two node numbers come ten columns matching the reader's layout of a, b, five reals,
// the code and two integers; an inflow line, for example, reads back with a = 0, b = the value and
// code 1.
void writeBoundaryElements(TextOutput& out, const Tin& mesh) {
    out.endLine();
    line(out, " Boundary Element #, vtype, gtype, nodes, boundary condition codes");
    for (const Segment* s : each<Segment>(mesh.boundarySegments)) {
        out.integer(s->number).text("\t111\t111\t");
        out.integer(numberOf(s->nodes[0])).put('\t').integer(numberOf(s->nodes[1])).put('\t');
        switch (toBoundaryCondition(s->boundaryCode())) {
            case BoundaryCondition::Inflow:
                out.text("0\t").real(s->boundaryValue());
                line(out, "\t0\t0\t0\t0\t0\t1\t0\t0");
                break;
            case BoundaryCondition::Outflow:
                out.real(s->boundaryValue());
                line(out, "\t0\t0\t0\t0\t0\t0\t3\t0\t0");
                break;
            // A segment that is not a RivBound writes 0 as its second value.
            case BoundaryCondition::TwoValuedOutflow: {
                const auto* bound = dynamic_cast<const RivBound*>(s);
                out.real(s->boundaryValue()).put('\t').real(bound ? bound->secondValue : 0.0);
                line(out, "\t0\t0\t0\t0\t0\t5\t0\t0");
                break;
            }
            case BoundaryCondition::NoFlow:
            default:  // and codes the flow model does not know
                line(out, "0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
                break;
        }
    }
}

void writeRecords(TextOutput& out, const ModelInput& in) {
    out.endLine();
    line(out, " Boundary Seg #,Boundary type,stage,QT,start node #,end node #");
    out.endLine();
    for (Item* item = in.segmentRecords.head(); item != nullptr; item = item->next) {
        const auto* r = static_cast<const BoundarySegmentRecord*>(item);
        out.integer(r->number).put('\t').integer(r->code).put('\t');
        out.real(r->stage).put('\t').real(r->discharge).put('\t');
        out.integer(numberOf(r->startNode)).put('\t').integer(numberOf(r->endNode));
        // The tab is the one separator character that readRecord consumes before taking the rest
        // of the line as the file name.
        if (r->hasFile != 0) out.put('\t').text(r->fileName);
        out.endLine();
    }
}

}  // namespace

std::string modelInputText(ModelInput& input) {
    TextOutput out;
    // Without a mesh the result is empty text.
    if (input.mesh == nullptr) return out.take();
    Tin& mesh = *input.mesh;
    // Runs before the nodes are written, since writeNodes chooses between per-node depths and the
    // single estimate using averageOutflowElevation.
    input.averageOutflow();
    // About 80 bytes per node line, 40 per element and 50 per boundary line.
    out.reserve(
        80 * static_cast<std::size_t>(mesh.nodes.count()) +
        40 * static_cast<std::size_t>(mesh.triangles.count()) +
        50 * static_cast<std::size_t>(mesh.boundarySegments.count() + mesh.breaklines.count()) +
        4096);
    // Six significant digits in general notation, so values reread from the file can differ from
    // the values in memory.
    out.setGeneral().setPrecision(6);
    writeHeader(out, input, mesh);
    writeNodes(out, input, mesh);
    writeElements(out, mesh);
    writeBoundaryElements(out, mesh);
    writeRecords(out, input);
    mesh.writeBreaklines(out);
    return out.take();
}

std::string writeModelInputFile(const std::string& path, ModelInput& input) {
    const std::string text = modelInputText(input);
    // The returned text is the write error, empty on success, as saveModelInputFile relies on.
    return writeWholeFile(path, text);
}

ModelInputWriteResult saveModelInputFile(const std::string& path, Tin* mesh,
                                         double inflowElevationEstimate, NarrowBandStart start) {
    ModelInputWriteResult result;
    if (mesh == nullptr) {
        result.failure = ModelInputWriteResult::Failure::noMesh;
        return result;
    }
    // Written as a negated comparison so that NaN is rejected along with zero and negatives.
    if (!(inflowElevationEstimate > 0)) {
        result.failure = ModelInputWriteResult::Failure::invalidEstimate;
        return result;
    }
    // Renumbering has to come before the records are built and written, because both write the
    // current node numbers.
    result.visitedNodes = renumberForNarrowBand(*mesh, start);
    ModelInput input(mesh, inflowElevationEstimate);
    result.records = input.buildSegmentRecords();
    result.error = writeModelInputFile(path, input);
    if (!result.error.empty()) result.failure = ModelInputWriteResult::Failure::cannotWrite;
    return result;
}

}  // namespace vorn
