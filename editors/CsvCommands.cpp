/*
 * Runs the CSV commands of the topography editors: a dump of every node, a grid or section sampled
 * from the TIN, and values at points read from a file. Each command needs the context's TIN.
 * Sampling goes through the grid dialog with a check that samples when OK is pressed, so a refused
 * value keeps the dialog open and names the control to correct. Each successful command ends in
 * writeAsked, which asks for a save path and reports a failed write.
 */
#include "editors/CsvCommands.h"

#include <cctype>
#include <filesystem>

#include "model/Tin.h"
#include "platform/Prompter.h"
#include "render/WorldBox.h"

namespace vorn {

namespace {

using Sampler = CsvSamples (*)(Tin&, CsvEditor, double, double, double, double, double,
                               const ProgressCallback&);

// A phrase as a message: capital first letter, full stop.
std::string sentence(std::string phrase) {
    // Capitalises only the first character and adds a full stop, so "abc" becomes "Abc." and an
    // empty phrase becomes just ".".
    if (!phrase.empty())
        phrase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(phrase[0])));
    return phrase + ".";
}

// The save dialog; then the rows, a failed write reported.
void writeAsked(const CsvCommandContext& context, const char* filter,
                const std::string& initialName, const ItemList& nodes) {
    const std::optional<std::string> path =
        context.user.saveFile({filter, kCsvExtension, "", initialName});
    // A cancelled save dialog writes nothing and shows no message.
    if (!path) return;
    const std::string error = writeCsvFile(*path, nodes, context.columns);
    if (!error.empty())
        context.user.message(sentence("the CSV file was not written: " + error), Buttons::ok,
                             MessageIcon::error);
}

// The grid and the section: the dialog, sampling when OK is pressed so that a
// refused spacing keeps the dialog open, then the output.
void sampleAsked(const CsvCommandContext& context, Sampler sampler) {
    // Without a TIN, or without a dialog callback to ask for the grid, the command does nothing.
    if (context.tin == nullptr || !context.askGridFields) return;
    Tin& tin = *context.tin;
    const CsvEditor editor = context.columns.editor;
    // Freed when the command ends, however it ends.
    CsvSamples samples;
    // The check captures samples by reference, so each OK overwrites them. The samples written are
    // therefore those of the last values checked. A refusal returns the control to focus and its
    // message.
    const GridFieldsCheck check = [&](const GridFieldValues& v) -> std::optional<FieldFailure> {
        samples = sampler(tin, editor, v.x1, v.y1, v.x2, v.y2, v.spacing, context.progress);
        if (samples.ok()) return std::nullopt;
        return FieldFailure{csvSamplingControl(samples.status),
                            sentence(csvSamplingRefusal(samples.status))};
    };
    // The dialog opens on defaults drawn from the TIN's bounds.
    const std::optional<GridFieldValues> taken = context.askGridFields(csvGridDefaults(tin), check);
    if (!taken) return;
    // Covers values returned without the check having run, or a sampling that gave no points: the
    // check runs once more here, and a refusal becomes a warning.
    if (!samples.ok() || !samples.points) {
        // The values came back without OK having checked them.
        if (std::optional<FieldFailure> refusal = check(*taken)) {
            context.user.message(refusal->message, Buttons::ok, MessageIcon::warning);
            return;
        }
    }
    // "grid.csv" is offered as the file name for both the grid and the section.
    writeAsked(context, kCsvFilter, "grid.csv", samples.points->nodes);
}

std::string linesSkipped(std::int32_t count, const std::string& path) {
    // Only the file name appears in the message. For example, 1 skipped line of a file named
    // pts.csv gives "Skipped 1 line of pts.csv that is not a record of four numbers n,x,y,z."
    const std::string name = std::filesystem::path(path).filename().string();
    return "Skipped " + std::to_string(count) + (count == 1 ? " line" : " lines") + " of " + name +
           " that " + (count == 1 ? "is" : "are") + " not a record of four numbers n,x,y,z.";
}

}  // namespace

GridFieldValues csvGridDefaults(Tin& tin) {
    GridFieldValues values;
    // An empty TIN has no bounds, so the grid falls back to the WorldBox default extent on both
    // axes.
    if (tin.nodes.empty()) {
        values.x1 = values.y1 = WorldBox::kDefaultMin;
        values.x2 = values.y2 = WorldBox::kDefaultMax;
    } else {
        // The four values are read as x1, y1, x2 and y2, in that order.
        const std::array<double, 4> box = tin.computeBounds(0.01);
        values.x1 = box[0];
        values.y1 = box[1];
        values.x2 = box[2];
        values.y2 = box[3];
    }
    values.spacing = 10.0;
    return values;
}

std::string csvSamplingRefusal(CsvSampling status) {
    switch (status) {
        case CsvSampling::spacingNotPositive:
            return "the point spacing must be greater than 0";
        case CsvSampling::extentNotFinite:
            return "the coordinates, and the length of the line, must be finite numbers";
        case CsvSampling::spacingBelowPrecision:
            return "the point spacing is too small for coordinates of this size";
        case CsvSampling::tooManyPoints:
            return "the point spacing is too small: there would be more than 2147483647 points";
        // Both cases give an empty phrase: an unreadable file is reported through the sampler's
        // own error text in extractPointsCsv, and ok is no refusal.
        case CsvSampling::inputUnreadable:
        case CsvSampling::ok:
            break;
    }
    return {};
}

int csvSamplingControl(CsvSampling status) {
    // x1 for the extent; the spacing box for everything the spacing decides.
    return status == CsvSampling::extentNotFinite ? kGridFieldControls[0] : kGridFieldControls[4];
}

void dumpNodalCsv(const CsvCommandContext& context) {
    if (context.tin == nullptr) return;
    // Writes every node of the TIN, offering "out.csv" as the name.
    writeAsked(context, kNodalCsvFilter, "out.csv", context.tin->nodes);
}

void dumpGridCsv(const CsvCommandContext& context) { sampleAsked(context, &sampleGrid); }

void extractSectionCsv(const CsvCommandContext& context) { sampleAsked(context, &sampleSection); }

void extractPointsCsv(const CsvCommandContext& context) {
    if (context.tin == nullptr) return;
    const std::optional<std::string> input = context.user.openFile({kCsvFilter, "", "", ""});
    if (!input) return;
    const CsvSamples samples = extractPoints(*context.tin, context.columns.editor, *input);
    // An unreadable point file is reported as an error together with the sampler's text, and
    // nothing is written.
    if (samples.status == CsvSampling::inputUnreadable) {
        context.user.message(sentence("the points were not read: " + samples.error), Buttons::ok,
                             MessageIcon::error);
        return;
    }
    // Skipped lines are only a warning; the rows that were read are still written.
    if (samples.skippedLines > 0)
        context.user.message(linesSkipped(samples.skippedLines, *input), Buttons::ok,
                             MessageIcon::warning);
    // The input file's own path is offered as the initial name in the save dialog.
    writeAsked(context, kCsvFilter, *input, samples.points->nodes);
}

}  // namespace vorn
