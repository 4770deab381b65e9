#pragma once
// The editors' four CSV commands as they run with the user: the file dialogs,
// the extent-and-spacing dialog, the sampling and the writing. The dialog
// itself is asked for through a callback, so the desktop programs show theirs
// and tests answer it from a script.
#include <functional>
#include <optional>
#include <string>

#include "editors/CsvExtracts.h"
#include "editors/CsvRows.h"
#include "editors/ValueChecks.h"
#include "editors/ValueDialogs.h"

namespace vorn {

class Prompter;
class Tin;

// What OK does with fields that passed their number checks: nothing when they
// are taken, else the refusal, whose field the dialog focuses while it stays open.
using GridFieldsCheck = std::function<std::optional<FieldFailure>(const GridFieldValues&)>;

// Shows the extent-and-spacing dialog filled with `shown`. OK reads the fields
// and hands them to `check`; the dialog closes only once `check` takes them.
// The values taken, or nothing on Cancel.
using AskGridFields = std::function<std::optional<GridFieldValues>(const GridFieldValues& shown,
                                                                   const GridFieldsCheck& check)>;

struct CsvCommandContext {
    Tin* tin = nullptr;  // the document's; without one the commands do nothing
    Prompter& user;
    CsvColumns columns;           // the editor, and the ice editor's shaded parameter
    AskGridFields askGridFields;  // the grid dump and the section
    ProgressCallback progress;    // optional: hears the sampling of a grid or section
};

// File dialogs of the commands. The nodal dump has a filter of its own; the
// others share one.
inline constexpr const char* kNodalCsvFilter = "Comma Delimted Files (*.csv)|*.csv|All Files|*.*||";
inline constexpr const char* kCsvFilter = "Comma delimted files (*.csv)|*.CSV|All Files|*.*||";
inline constexpr const char* kCsvExtension = ".csv";

// What the dialog offers for a grid or a section over `tin`: its nodes' box
// widened by 1 % on each side, or the default world box when it has no nodes,
// and spacing 10.
GridFieldValues csvGridDefaults(Tin& tin);

// Why a sampling was refused, as a phrase ("the point spacing must be greater
// than 0"), and the control of the extent-and-spacing dialog it concerns.
// Empty for ok and for an unreadable input, which has its own error.
std::string csvSamplingRefusal(CsvSampling status);
int csvSamplingControl(CsvSampling status);

// "&Dump nodal csv file...": every node of the TIN as it stands, to "out.csv".
void dumpNodalCsv(const CsvCommandContext& context);
// "Dump &grid csv file...": the grid of the dialog's box and spacing, to "grid.csv".
void dumpGridCsv(const CsvCommandContext& context);
// "Extract section to csv file...": points along the dialog's line, to "grid.csv".
void extractSectionCsv(const CsvCommandContext& context);
// "Extract points to csv file...": the points of a CSV file of records
// n,x,y,z, written by default over that file once the user agrees.
void extractPointsCsv(const CsvCommandContext& context);

}  // namespace vorn
