/*
 * Declares the program's command-line grammar with CLI11. There is one subcommand per tool, and
 * each binds its positionals, options and flags straight to member fields such as triangulate,
 * contours, render or meshing. The subcommand pointers are kept as members too. The constructor
 * only builds the grammar. parse then fills those fields and tells the caller either to go on or
 * to exit with a status.
 */
#include "CommandLine.h"

namespace vorn::cli {

CommandLine::CommandLine() {
    // Exactly one subcommand must be given; none or more than one makes parsing throw, and parse
    // turns that into status 2.
    app.require_subcommand(1);

    tri = app.add_subcommand(
        "triangulate",
        "Delaunay-triangulate survey points, or a bed or ice file with its breaklines");
    // A name without dashes makes this a positional argument; required() makes leaving it out a
    // parse error.
    tri->add_option("file", triangulate.input,
                    "point file (x y z per line, '#' starts a comment), or a .bed, .chi or .ice "
                    "topography file")
        ->required();
    // The short and long names are one option; both fill triangulate.output.
    tri->add_option("-o,--output", triangulate.output,
                    "write the result: .2dm mesh, or .bed/.chi/.ice topography file as the "
                    "editors save it");
    // A flag takes no value and sets its bound member when present.
    tri->add_flag("--boundary", triangulate.boundary,
                  "topography files: also make the boundary loops triangle sides and mark the "
                  "outside inactive");
    tri->add_flag("-q,--quiet", triangulate.quiet, "print only the result line and errors");

    info = app.add_subcommand(
        "info", "What a bed, ice or channel index file holds, and what reading it skipped");
    // The info tool binds only its one positional, straight to infoFile.
    info->add_option("file", infoFile, ".bed, .ice or .chi file")->required();

    cont = app.add_subcommand("contours",
                              "Contour lines of a topography file, triangulated as the editors do");
    cont->add_option("file", contours.input, ".bed, .ice or .chi file")->required();
    // The interval is required, so the contours tool never runs without one.
    cont->add_option("--interval", contours.interval,
                     "contour interval; 0 or less gives the single line at minus this value")
        ->required();
    // capture_default_str records the field's value at this moment as the default shown in help,
    // so the field must already hold its default when the constructor body runs.
    cont->add_option("--parameter", contours.parameter,
                     "node parameter: 1 bed elevation or ice thickness, 2 roughness, 3 depth")
        ->capture_default_str();
    cont->add_option("-o,--output", contours.output,
                     "write the pieces as line strings with their level: .geojson, .gpkg "
                     "(GeoPackage) or .shp (shapefile), in the system of the file's .prj");
    cont->add_flag("-q,--quiet", contours.quiet, "print only the result line and errors");

    rend = app.add_subcommand(
        "render", "Draw what the bed or ice editor, or the mesh generator, shows for a file");
    // The positional stays optional in name but is required; --mesh and --ice change which kind of
    // file it must be.
    rend->add_option("file", render.input, ".bed or .ice file (a .bed under --mesh or --ice)")
        ->required();
    rend->add_option("-o,--output", render.output,
                     "picture to write: .png, .tif, .tiff, .jpg, .jpeg, .bmp, .svg, .pdf or .emf")
        ->required();
    // The size is taken as text; splitting WIDTHxHEIGHT is left to the render tool.
    rend->add_option("--size", render.size, "image size WIDTHxHEIGHT in pixels")
        ->capture_default_str();
    // No default is captured, so help shows none, and an empty window falls back to --size as the
    // help says.
    rend->add_option("--window", render.window,
                     "window size WIDTHxHEIGHT the picture is composed for (default: --size)");
    rend->add_option("--mesh", render.mesh,
                     "the mesh generator's view with this .msh or .mvl file");
    rend->add_option("--ice", render.ice, "the mesh generator's view with this ice file");
    // delimiter(',') splits one argument into several layer names, and allow_extra_args(false)
    // keeps the option from also taking the words after it, so a later positional is not
    // swallowed.
    rend->add_option("--layers", render.layers,
                     "switch layers on by name, off by -name (comma-separated); editors: nodes, "
                     "breaklines, triangulation, boundary, axes, legend, scale, title; mesh "
                     "generator: mesh, mesh-contours, bed-contours, mesh-breaklines, "
                     "bed-breaklines, nodes, differences, legend, axes, numbers, qi, black, "
                     "grey-boundary")
        ->delimiter(',')
        ->allow_extra_args(false);
    rend->add_option("--colour", render.colour,
                     "shade a parameter: editors 1 or 2; mesh generator bed, ice, or "
                     "differences (large elevation differences over their full range)");
    rend->add_option("--range", render.range, "user colour range MIN,MAX (default: automatic)");
    // Range(0, 100) rejects values outside 0 to 100 while parsing, with both ends allowed.
    rend->add_option("--opacity", render.opacity, "shading opacity in per cent")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    rend->add_option("--contours", render.contours,
                     "editors: PARAM,INTERVAL; mesh generator: INTERVAL of its contours");
    rend->add_option("--title", render.title, "title text (with --layers title)");
    rend->add_option("--background", render.background,
                     "draw this photo under the scene, placed by its GeoTIFF tags or world file");
    // These two flags only ask for georeferencing beside or inside the written picture.
    rend->add_flag("--world-file", render.worldFile, "write a world file beside a raster picture");
    rend->add_flag("--geotiff", render.geoTiff, "write GeoTIFF tags into a TIFF picture");
    rend->add_flag("-q,--quiet", render.quiet, "print only errors");

    mesh = app.add_subcommand(
        "mesh", "Make a flow model mesh from a bed file whose boundary loops bound the domain");
    mesh->add_option("bed", meshing.bed, ".bed file with the domain's boundary loops")->required();
    mesh->add_option("--ice", meshing.ice, "ice topography file to open with it");
    // The default spacing is shown in help; the 0.9 factor is applied by the tool, not here.
    mesh->add_option("--boundary-spacing", meshing.boundarySpacing,
                     "spacing of the boundary nodes (0.9 times it is used, as in the program)")
        ->capture_default_str();
    // Fill and radial settings arrive as single comma-separated texts for the tool to split.
    mesh->add_option("--fill", meshing.fill, "uniform fill: SPACING[,ANGLE]");
    mesh->add_option("--radial", meshing.radial, "radial fill: X,Y,RMIN,LINES,ANGLE");
    mesh->add_flag("--refine-difference", meshing.refineDifference,
                   "add a node in each triangle that misfits the bed by more than the threshold");
    mesh->add_option("--smooth", meshing.smooth, "smoothing passes")->capture_default_str();
    mesh->add_option("--quality", meshing.quality,
                     "QI[,AREA]: refine to a minimum quality index (and a largest triangle "
                     "area) after smoothing");
    mesh->add_option("--inflow", meshing.inflow,
                     "X1,Y1,X2,Y2=Q: total discharge Q over the boundary inside the rectangle");
    mesh->add_option("--outflow", meshing.outflow,
                     "X1,Y1,X2,Y2=WSE: water surface elevation on the boundary inside it");
    mesh->add_option("--estimate", meshing.estimate,
                     "estimate of the inflow water surface elevation (needed with -o)");
    // Another plain flag: it is set only when the option appears.
    mesh->add_flag("--peripheral-start", meshing.peripheralStart,
                   "number the model input file's nodes from a pseudo-peripheral node");
    mesh->add_option("-o,--output", meshing.output, "write the model input file (.mvl)");
    mesh->add_option("--msh", meshing.msh, "write the mesh file (.msh)");
    mesh->add_flag("-q,--quiet", meshing.quiet, "print only the summary and errors");

    qual = app.add_subcommand(
        "quality",
        "The quality of a mesh: QI statistics and histogram, angles, neighbour area "
        "ratio, band of the node numbering and the ten worst triangles");
    qual->add_option("mesh", quality.mesh, ".msh or .mvl file")->required();
    // Without --bed the quality tool works from the mesh alone.
    qual->add_option("--bed", quality.bed,
                     "open the mesh over this bed as the mesh generator does (without it the "
                     "mesh's own nodes are triangulated with its boundary)");
    qual->add_flag("--json", quality.json, "print the report as JSON");

    rough = app.add_subcommand(
        "roughness",
        "Convert Manning's n to the roughness height ks or back, for a hydraulic radius");
    // The radius is required here; its range is checked by the conversion itself, not by CLI11.
    rough->add_option("--radius", roughness.radius, "hydraulic radius R in metres, 0 to 1e9")
        ->required();
    // The group holds the two values to convert, and require_option(1) demands exactly one of
    // them: giving both or neither is a parse error.
    CLI::Option_group* roughValue = rough->add_option_group("value", "the value to convert");
    roughValue->add_option("--manning", roughness.manning, "Manning's n: prints ks in metres");
    roughValue->add_option("--ks", roughness.ks, "roughness height ks in metres: prints n");
    roughValue->require_option(1);

    csvApp = app.add_subcommand(
        "csv",
        "The editors' CSV files of a topography file: its nodes, or values on a grid, "
        "along a section or at given points");
    // IsMember limits the first positional to the four listed words and fails the parse on any
    // other.
    csvApp->add_option("extract", csv.extract, "nodal, grid, section or points")
        ->required()
        ->check(CLI::IsMember({"nodal", "grid", "section", "points"}));
    csvApp->add_option("file", csv.input, ".bed, .ice or .chi file")->required();
    // Positionals fill in order, so points can only follow extract and file, and it stays optional
    // for the other extracts.
    csvApp->add_option("points", csv.points, "points: CSV file of records n,x,y,z");
    csvApp
        ->add_option("--extent", csv.extent,
                     "grid: the box X1,Y1,X2,Y2 (default: the nodes' box widened by 1 %); "
                     "section: the line from X1,Y1 to X2,Y2; write --extent=-5,... when the "
                     "first number is negative")
        ->expected(4)
        ->delimiter(',');
    csvApp->add_option("--spacing", csv.spacing, "grid and section: the point spacing")
        ->capture_default_str();
    csvApp
        ->add_option("--colour", csv.colour,
                     "ice files: the colour parameter written as the fourth field: 0 Nothing "
                     "(zeros), 1 ice thickness, 2 ice roughness height")
        ->check(CLI::Range(0, 2))
        ->capture_default_str();
    csvApp->add_option("-o,--output", csv.output, "the CSV file to write")->required();
    csvApp->add_flag("-q,--quiet", csv.quiet, "print only errors");

    exp = app.add_subcommand(
        "export",
        "A mesh or model input file as a 2DM mesh: node elevations, materials by roughness "
        "zone and one nodestring per inflow or outflow stretch");
    exp->add_option("mesh", exporting.mesh, ".msh or .mvl file")->required();
    exp->add_option("--bed", exporting.bed,
                    "open the mesh over this bed as the mesh generator does (its values and "
                    "its .prj)");
    // The roughness step is shown with its default, as the other numeric defaults are.
    exp->add_option("--roughness-step", exporting.roughnessStep,
                    "one material per multiple of this step of the element roughness")
        ->capture_default_str();
    exp->add_option("-o,--output", exporting.output, "the .2dm file to write")->required();
    exp->add_flag("-q,--quiet", exporting.quiet, "print only errors");

    imp = app.add_subcommand(
        "import",
        "The editors' Import of survey sources into one topography file: DEM rasters as "
        "points, lines as breaklines, polygons as boundary loops, point and bed files");
    // A vector positional takes every remaining positional word, in the order given, which is the
    // order of import.
    imp->add_option("sources", importing.sources,
                    "rasters (GeoTIFF, ASCII grid, ...), vector files (shapefile, GeoPackage, "
                    "GeoJSON, DXF), point files or topography files, imported in this order")
        ->required();
    imp->add_option("-o,--output", importing.output,
                    "the .bed (or .ice) file to write, with its .prj")
        ->required();
    imp->add_option("--into", importing.into, "start from this topography file");
    // Stride and maximum error both show their defaults in help.
    imp->add_option("--stride", importing.stride, "rasters: keep every N-th cell of every N-th row")
        ->capture_default_str();
    imp->add_option("--max-error", importing.maxError,
                    "rasters: keep only the cells needed for the TIN to stay within this "
                    "vertical error of every cell (0: every cell, or the stride)")
        ->capture_default_str();
    imp->add_option("--z-field", importing.zField, "lines and polygons: z from this attribute");
    imp->add_flag("--drape", importing.drape,
                  "lines: z from the triangulation of the sources before them, even where the "
                  "geometry has z (lines without z are always draped)");
    // The target system is passed on as text; reading it is left to the import.
    imp->add_option("--to", importing.to,
                    "reproject every source into this system (EPSG:XXXX, WKT or PROJ text); "
                    "without it sources in different systems are refused");
    imp->add_flag("-q,--quiet", importing.quiet, "print only warnings and errors");
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0
                                : 2;  // help is a success, any other parse failure a usage error
    }
    return std::nullopt;
}

}  // namespace vorn::cli
