// Imports through GDAL, and the coordinate system that every import checks.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editors/TopoDoc.h"
#include "gis/Crs.h"
#include "gis/GisSource.h"
#include "gis/TinFeatures.h"
#include "model/Node.h"
#include "model/Queries.h"
#include "platform/PromptForm.h"
#include "platform/Prompter.h"

namespace vorn {

namespace {

// Joins the count to the singular word only when n is exactly 1, so plural(0, "point", "points")
// gives "0 points".
std::string plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Returns nullopt when the user dismisses the form. Otherwise it only copies the two numbers into
// the options: the stride is cast to int, within the form's range 1 to 1e6, and the error bound is
// passed through unchanged.
std::optional<GisImportOptions> CTopoDoc::askRasterThinning(const std::string& file) {
    PromptForm form;
    form.title = "Import " + std::filesystem::path(file).filename().string();
    form.numbers.push_back(
        formNumber("Keep every n-th cell of every n-th row", "1", 1, 1e6, false));
    form.numbers.push_back(formNumber(
        "Or keep only the cells needed to stay within this vertical error (m; 0: use the "
        "stride)",
        "0", 0, 1e6, false));
    if (!user_.askForm(form)) return std::nullopt;
    GisImportOptions options;
    options.thinning.stride = static_cast<int>(form.numbers[0].value);
    options.thinning.maxError = form.numbers[1].value;
    return options;
}

// Decides whether the incoming system fits the document's, and sets crs_ as a side effect. Callers
// save crs_ beforehand and restore it when a later step fails. With a target, reproject is true
// only when source and target differ. Without one, reproject always stays false.
bool CTopoDoc::acceptCrs(const std::string& file, const std::string& sourceCrs,
                         const std::string& targetCrs, bool& reproject) {
    reproject = false;
    if (!targetCrs.empty()) {
        // A document with a different system is refused only when its TIN already has nodes. An
        // empty or node-less TIN just switches to the target.
        if (!crs_.empty() && !gis::sameCrs(crs_, targetCrs) && tin_ && !tin_->nodes.empty()) {
            user_.message("The document is in " + gis::crsName(crs_) +
                              "; it cannot take data reprojected to " + gis::crsName(targetCrs) +
                              ".",
                          Buttons::ok, MessageIcon::error);
            return false;
        }
        if (sourceCrs.empty()) {
            user_.message(file + " names no coordinate system: it cannot be reprojected to " +
                              gis::crsName(targetCrs) + ".",
                          Buttons::ok, MessageIcon::error);
            return false;
        }
        reproject = !gis::sameCrs(sourceCrs, targetCrs);
        crs_ = targetCrs;
        return true;
    }
    // A source that names no system is accepted as it is, and the document keeps its own system,
    // empty or not.
    if (sourceCrs.empty()) return true;
    // The first named system an empty document sees becomes its own.
    if (crs_.empty()) {
        crs_ = sourceCrs;
        return true;
    }
    if (gis::sameCrs(crs_, sourceCrs)) return true;
    user_.message(file + " is in " + gis::crsName(sourceCrs) + ", but the document is in " +
                      gis::crsName(crs_) +
                      ". Reproject it to the document's system first (vorn import --to).",
                  Buttons::ok, MessageIcon::error);
    return false;
}

// A .prj that cannot be read only warns. The returned text, possibly empty, is still used, so the
// file then counts as naming no system.
std::string CTopoDoc::sidecarCrs(const std::string& file) {
    std::string error;
    const std::string wkt = gis::readPrj(gis::prjPathOf(file), error);
    if (!error.empty()) user_.message(error, Buttons::ok, MessageIcon::warning);
    return wkt;
}

// Serves readers whose data carry no system of their own: the sidecar names it. The method checks
// it, runs read, and then reprojects only the nodes read appended. crs_ goes back to its old value
// when the reprojection cannot be built or read fails.
bool CTopoDoc::readInSidecarCrs(const std::string& file, Tin& target, const std::string& targetCrs,
                                const std::function<bool()>& read) {
    const std::string sourceCrs = sidecarCrs(file);
    const std::string crsBefore = crs_;
    bool reproject = false;
    if (!acceptCrs(file, sourceCrs, targetCrs, reproject)) return false;
    std::unique_ptr<gis::Reprojection> reprojection;
    if (reproject) {
        reprojection = std::make_unique<gis::Reprojection>(sourceCrs, targetCrs);
        if (!reprojection->error().empty()) {
            crs_ = crsBefore;
            user_.message("Cannot reproject " + file + ": " + reprojection->error() + ".",
                          Buttons::ok, MessageIcon::error);
            return false;
        }
    }
    // New nodes are taken to be the ones past this count. With 10 nodes before and 5 read, the
    // loop skips the first 10 and reprojects the last 5.
    const std::int32_t before = target.nodes.count();
    if (!read()) {
        crs_ = crsBefore;
        return false;
    }
    if (!reprojection) return true;
    std::int32_t seen = 0, unplaced = 0;
    for (Node* n : each<Node>(target.nodes)) {
        if (seen++ < before) continue;
        double x = n->x, y = n->y, z = n->z;
        // Only x and y are written back; z stays as read. A node whose transform fails keeps its
        // source coordinates and is counted.
        if (reprojection->apply(x, y, z))
            n->setPosition(x, y, n->z);
        else
            ++unplaced;
    }
    if (unplaced > 0)
        user_.message(std::to_string(unplaced) + " node(s) of " + file +
                          " could not be reprojected and keep their positions.",
                      Buttons::ok, MessageIcon::warning);
    return true;
}

bool CTopoDoc::readGisInto(const std::string& file, Tin& target, const GisImportOptions& options) {
    const gis::GisKind kind = gis::gisKindOf(file);
    // targetCrs falls back to crs_ only for building the Reprojection. settle passes
    // options.targetCrs to acceptCrs, so without an explicit target nothing is ever reprojected.
    const std::string targetCrs = options.targetCrs.empty() ? crs_ : options.targetCrs;
    auto refuse = [&](const std::string& text) {
        user_.message(text, Buttons::ok, MessageIcon::error);
        return false;
    };
    auto cancelled = [&] {
        user_.message("The import of " + file + " was cancelled; nothing was added.", Buttons::ok,
                      MessageIcon::information);
        return false;
    };
    const std::string crsBefore = crs_;
    std::unique_ptr<gis::Reprojection> reprojection;
    // Accepts the read data's system and builds the reprojection when one is needed. If building
    // it fails, the document's earlier system is restored before refusing.
    auto settle = [&](const std::string& sourceCrs) {
        bool reproject = false;
        if (!acceptCrs(file, sourceCrs, options.targetCrs, reproject)) return false;
        if (!reproject) return true;
        reprojection = std::make_unique<gis::Reprojection>(sourceCrs, targetCrs);
        if (reprojection->error().empty()) return true;
        crs_ = crsBefore;
        return refuse("Cannot reproject " + file + ": " + reprojection->error() + ".");
    };
    // Without a reprojection every point is accepted unchanged.
    auto place = [&](double& x, double& y, double& z) {
        return reprojection == nullptr || reprojection->apply(x, y, z);
    };

    if (kind == gis::GisKind::raster) {
        const gis::RasterReadResult raster =
            gis::readElevationGrid(file, progress, cancelRequested);
        // Cancellation and read errors come before settle, so crs_ is still untouched here.
        if (raster.cancelled) return cancelled();
        if (!raster.error.empty()) return refuse(raster.error);
        if (!settle(raster.crs)) return false;
        const gis::ThinningResult thinned =
            gis::thinGrid(raster.grid, options.thinning, progress, cancelRequested);
        // settle may already have adopted the raster's system, so it is undone before reporting
        // the cancel.
        if (thinned.cancelled) {
            crs_ = crsBefore;
            return cancelled();
        }
        std::int64_t unplaced = 0;
        const gis::ElevationGrid& grid = raster.grid;
        // kept holds row-major cell indices. With 100 columns, index 250 is column 50, row 2.
        for (const std::int64_t i : thinned.kept) {
            const int c = static_cast<int>(i % grid.columns);
            const int r = static_cast<int>(i / grid.columns);
            double x = grid.x(c, r), y = grid.y(c, r), z = grid.values[i];
            if (!place(x, y, z)) {
                ++unplaced;
                continue;
            }
            // Nodes are appended straight to target, numbered by nextNodeNumber, bypassing addNode
            // and its triangle insertion.
            target.nodes.append(makePointNode(target.nextNodeNumber(), x, y, z));
        }
        // The count is kept cells minus those that failed to reproject. Cells with no elevation
        // are reported apart and are not part of the imported count.
        std::string summary =
            "Imported " +
            plural(static_cast<std::int64_t>(thinned.kept.size()) - unplaced, "point", "points") +
            " from the " + plural(grid.cells(), "cell", "cells") + " of " + file;
        if (raster.unknown > 0)
            summary += "; " + plural(raster.unknown, "cell has", "cells have") + " no elevation";
        if (unplaced > 0)
            summary += "; " + plural(unplaced, "point", "points") + " could not be reprojected";
        user_.message(summary + ".", Buttons::ok,
                      unplaced > 0 ? MessageIcon::warning : MessageIcon::information);
        return true;
    }

    gis::VectorReadResult read =
        gis::readVectorFeatures(file, options.zField, progress, cancelRequested);
    if (read.cancelled) return cancelled();
    if (!read.error.empty()) return refuse(read.error);
    if (!settle(read.crs)) return false;
    std::int64_t unplaced = 0;
    // place is called before the && so every vertex is transformed even after one fails. A feature
    // counts once in unplaced, however many of its vertices fail.
    auto placeAll = [&](std::vector<gis::Vertex>& vertices) {
        bool all = true;
        for (gis::Vertex& v : vertices) all = place(v.x, v.y, v.z) && all;
        unplaced += all ? 0 : 1;
        return all;
    };
    // Lines and rings without z take the triangulation's, draped after reprojection.
    bool needsSurface = false;
    for (const gis::Polyline& line : read.lines) needsSurface |= options.drape || !line.hasZ;
    for (const gis::Polygon& polygon : read.polygons) needsSurface |= !polygon.hasZ;
    // One feature needing a surface refuses the whole file, not just that feature, when the
    // document is untriangulated or target has no triangles.
    if (needsSurface && (!triangulated_ || target.triangles.empty())) {
        crs_ = crsBefore;
        return refuse("The lines of " + file +
                      " carry no elevation: name the attribute that holds it, or triangulate a "
                      "surface to drape them on first.");
    }
    std::int64_t outside = 0;
    // A single scratch node is reused for every interpolation. The interpolated elevation is read
    // from its parameter(1).
    std::unique_ptr<Node> probe(makePointNode(0, 0, 0, 0));
    auto drape = [&](std::vector<gis::Vertex>& vertices) {
        for (gis::Vertex& v : vertices) {
            // Stops at the first vertex off the surface. Vertices before it are already
            // overwritten, but the caller then drops the whole feature.
            if (!interpolateAtPoint(target, v.x, v.y, *probe)) return false;
            v.z = probe->parameter(1);
        }
        return true;
    };
    std::vector<gis::Polyline> lines;
    for (gis::Polyline& line : read.lines) {
        // A feature that failed reprojection is counted in unplaced and skipped, so it never
        // reaches draping or the outside count.
        if (!placeAll(line.vertices)) continue;
        if ((options.drape || !line.hasZ) && !drape(line.vertices)) {
            ++outside;
            continue;
        }
        lines.push_back(std::move(line));
    }
    std::vector<gis::Polygon> polygons;
    for (gis::Polygon& polygon : read.polygons) {
        bool all = true;
        for (std::vector<gis::Vertex>& ring : polygon.rings) all = placeAll(ring) && all;
        if (!all) continue;
        if (!polygon.hasZ)
            for (std::vector<gis::Vertex>& ring : polygon.rings) all = all && drape(ring);
        if (!all) {
            ++outside;
            continue;
        }
        polygons.push_back(std::move(polygon));
    }
    const gis::NodeMaker make = [this](double x, double y, double z) {
        return makePointNode(0, x, y, z);
    };
    const gis::FeatureCounts a = gis::addBreaklines(target, lines, make);
    const gis::FeatureCounts b = gis::addBoundaryLoops(target, polygons, make);
    std::string summary =
        "Imported from " + file + ": " +
        plural(a.breaklines + b.breaklines, "breakline segment", "breakline segments") + ", " +
        plural(b.loops, "boundary loop", "boundary loops") + " (" +
        plural(b.islands, "island", "islands") + "), " +
        plural(a.nodes + b.nodes, "node", "nodes") + ".";
    std::string lost;
    auto note = [&lost](std::int64_t n, const std::string& what) {
        if (n <= 0) return;
        lost += ' ';
        lost += std::to_string(n);
        lost += ' ';
        lost += what;
        lost += ';';
    };
    note(read.skipped, "feature(s) without a line or polygon (or without the attribute)");
    note(a.refusedBreaklines + b.refusedBreaklines,
         "breakline segment(s) refused for crossing or touching another");
    note(a.tooShort + b.tooShort, "line(s) or ring(s) too short");
    note(outside, "line(s) or polygon(s) reaching outside the triangulation, not draped");
    note(unplaced, "feature(s) that could not be reprojected");
    if (!lost.empty()) lost.pop_back();
    // Any loss turns the message into a warning, but the import still returns true, with whatever
    // was added kept in target.
    user_.message(lost.empty() ? summary : summary + " Not imported:" + lost + ".", Buttons::ok,
                  lost.empty() ? MessageIcon::information : MessageIcon::warning);
    return true;
}

}  // namespace vorn
