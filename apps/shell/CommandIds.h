#pragma once
// The command ids of the three programs, one enum per program. A number means
// different things in different programs (32839 opens an ice file in the mesh
// generator and exports in the bed editor), so each program's numbers are only
// reachable through its own enum, and the frame's ids, which mean the same in
// every program, have theirs. The values are the numbers the menus have always
// carried; the actions' object names ("command32839") and the tests use them.
//
// The bed and the ice editor share one design but not one numbering (their
// Background, Export and converter entries differ, and 32825 is the bed's
// background switch but the ice's thickness command), so each has its enum;
// the commands both run carry the same enumerator name in both, which lets one
// template bind them.
#include <cstdint>
#include <string>

namespace vorn::shell {

// Commands of the shell itself, with one meaning in all three programs. A
// program's table lists only those it offers (the ice editor has no Help, the
// mesh generator no Edit menu).
enum class FrameCommand : int {
    New = 57600,
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    PrintSetup = 57606,
    Print = 57607,
    PrintPreview = 57609,
    RecentFile = 57616,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    Undo = 57643,
    // The number after Undo's, which no other command uses.
    Redo = 57644,
    About = 57664,
    Exit = 57665,
    ContextHelp = 57669,
    Help = 57670,
    NextPane = 57680,
    PreviousPane = 57681,
    ToggleToolBar = 59392,
    ToggleStatusBar = 59393,
};

// The mesh generator's own commands, in the order of its menus.
enum class MeshCommand : int {
    // File
    OpenIce = 32839,
    OpenMesh = 32803,
    OpenModelInput = 32827,
    SaveMeshAs = 32805,
    SaveModelInput = 32804,
    ChooseBackground = 32841,
    Export = 32843,
    SaveAsMetafile = 32838,
    // Boundary
    DefineExternalBoundary = 32796,
    DefineInternalBoundary = 32797,
    SetInflow = 32798,
    SetOutflow = 32799,
    SetNoflow = 32800,
    SetInflowByArea = 32828,
    SetOutflowByArea = 32829,
    SetNoflowByArea = 32830,
    ClearBoundary = 32801,
    // Generate
    BoundaryNodes = 32783,
    BisectBoundarySegment = 32834,
    AddFloatingNode = 32784,
    AddFixedNode = 32785,
    MoveNode = 32813,
    UniformFill = 32786,
    AreaFill = 32814,
    RegionFill = 32787,
    RadialFill = 32788,
    AddBreakline = 32789,
    RegionRefine = 32790,
    RegionRefineYellowTriangles = 32826,
    Triangulate = 32791,
    Smooth = 32792,
    RefineToQuality = 32870,
    DeleteFloatingNode = 32793,
    DeleteFixedNode = 32817,
    DeleteBreaklineSegment = 32815,
    DeleteFloatingNodesInRegion = 32831,
    ClearUntriangulatedNodes = 32794,
    ClearMesh = 32795,
    // Display
    Redraw = 32807,
    ScaleToFit = 32776,
    ZoomOnRectangle = 32777,
    ZoomOnPoint = 32808,
    ZoomOut = 32809,
    CentreOnPoint = 32778,
    DisplayOptions = 32825,
    Nodes = 32810,
    Breaklines = 32781,
    Mesh = 32780,
    GeneratedContours = 32779,
    LargeDifferences = 32782,
    Background = 32842,
    FindWorstTriangle = 32822,
    MeshQuality = 32891,
    // Options
    SnapToMeshBreaklineNode = 32771,
    SnapToBedBreaklineNode = 32772,
    SetContourInterval = 32773,
    SetSmoothingBias = 32774,
    SetElevationThreshold = 32775,
    SetBadTriangleThreshold = 32837,
};

// The bed editor's own commands, in the order of its menus.
enum class BedCommand : int {
    // File
    ChooseBackground = 32824,
    Import = 32799,
    Export = 32839,
    SaveAsMetafile = 32815,
    // Display
    Redraw = 32812,
    ScaleToFit = 32771,
    ZoomOnRectangle = 32773,
    ZoomOnPoint = 32772,
    ZoomOut = 32779,
    CentreOnPoint = 32774,
    Nodes = 32775,
    Breaklines = 32776,
    Triangulation = 32777,
    ContoursColour = 32778,
    Boundary = 32780,
    Background = 32825,
    Annotation = 32781,
    DumpNodalCsv = 32818,
    DumpGridCsv = 32820,
    ExtractPointsCsv = 32822,
    ExtractSectionCsv = 32816,
    // Bed
    Triangulate = 32800,
    AddNodes = 32785,
    EditNodes = 32782,
    DefineBreakline = 32795,
    DeleteBreaklineSegments = 32796,
    SetRoughnessByRegion = 32802,
    SetRoughnessEverywhere = 32804,
    RoughnessConverter = 32823,
    DefineExteriorBoundary = 32806,
    DefineInteriorBoundary = 32810,
    ClearAllBoundaries = 32809,
};

// The ice editor's own commands, in the order of its menus. The roughness
// commands set the ice's roughness.
enum class IceCommand : int {
    // File
    ChooseBackground = 32831,
    Import = 32799,
    Export = 32834,
    // Display
    Redraw = 32812,
    ScaleToFit = 32771,
    ZoomOnRectangle = 32773,
    ZoomOnPoint = 32772,
    ZoomOut = 32779,
    CentreOnPoint = 32774,
    Nodes = 32775,
    Breaklines = 32776,
    Triangulation = 32777,
    ContoursColour = 32778,
    Boundary = 32780,
    Background = 32832,
    Annotation = 32781,
    DumpNodalCsv = 32818,
    DumpGridCsv = 32820,
    ExtractPointsCsv = 32822,
    ExtractSectionCsv = 32816,
    // Ice
    Triangulate = 32800,
    AddNodes = 32785,
    EditNodes = 32782,
    DefineBreakline = 32795,
    DeleteBreaklineSegments = 32796,
    SetRoughnessByRegion = 32802,
    SetRoughnessEverywhere = 32804,
    RoughnessConverter = 32829,
    SetThicknessByRegion = 32827,
    SetThicknessEverywhere = 32825,
    // Options
    SetGlobalIceProperties = 32828,
};

// Whose numbering an id is read in.
enum class CommandSet : std::uint8_t { None, Frame, Bed, Ice, Mesh };

// One command of any program: the enum it came from and its number. Made
// implicitly from any of the enums above, so tables and bindings name
// `MeshCommand::OpenBed`-style ids and never a bare number; two ids are equal
// only when both their set and their number are. The default id is no command
// (a separator's, a toolbar gap's).
class CommandId {
public:
    constexpr CommandId() = default;
    constexpr CommandId(FrameCommand id) : set_(CommandSet::Frame), number_(static_cast<int>(id)) {}
    constexpr CommandId(MeshCommand id) : set_(CommandSet::Mesh), number_(static_cast<int>(id)) {}
    constexpr CommandId(BedCommand id) : set_(CommandSet::Bed), number_(static_cast<int>(id)) {}
    constexpr CommandId(IceCommand id) : set_(CommandSet::Ice), number_(static_cast<int>(id)) {}

    constexpr CommandSet set() const { return set_; }
    constexpr int number() const { return number_; }
    constexpr bool isNone() const { return set_ == CommandSet::None; }
    // Whether a program numbering its commands by `program` can run this id:
    // the frame's ids belong to every program.
    constexpr bool belongsTo(CommandSet program) const {
        return set_ == CommandSet::Frame || (set_ != CommandSet::None && set_ == program);
    }

    friend constexpr bool operator==(CommandId, CommandId) = default;

private:
    CommandSet set_ = CommandSet::None;
    int number_ = 0;
};

// "MeshCommand 32839", for messages.
std::string describe(CommandId id);

}  // namespace vorn::shell
