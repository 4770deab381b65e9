#pragma once
// The fields of the node dialog (dialog 132, "Edit Node Properties") and how
// they are read.
//
// The dialog holds five values: the node's comment ("code", control 1008, at
// most 20 characters), its stored x (1013) and y (1005), and its parameters 1
// and 2. In the bed editor those are the bed elevation (1006, any double) and
// the roughness height (1007, 0 to 99999.999); in the ice editor the ice
// thickness (1006, 0 to 100000) and the ice roughness height (1018, 0 to 100000).
//
// Reading order, which decides what a refusal leaves behind:
//   bed: roughness height, x, y, bed elevation, code
//   ice: x, y, ice roughness height, ice thickness, code
// A refused field stops the reading; it and the fields after it keep the
// values the dialog held, the node is still written with what was read, and the
// pressed button's action goes on.
#include <array>
#include <string>
#include <string_view>

#include "editors/ValueChecks.h"

namespace vorn {

enum class NodeField { code, x, y, parameter1, parameter2 };

// The values a node dialog holds. `parameter1` is the bed elevation z or the
// ice thickness, `parameter2` the bed roughness height or the ice roughness
// height, as the node's parameter(1) and parameter(2).
struct NodeFieldValues {
    std::string code;
    double x = 0.0;
    double y = 0.0;
    double parameter1 = 0.0;
    double parameter2 = 0.0;
    bool operator==(const NodeFieldValues&) const = default;
};

// The texts in the five edit boxes.
struct NodeFieldTexts {
    std::string code;
    std::string x;
    std::string y;
    std::string parameter1;
    std::string parameter2;
    bool operator==(const NodeFieldTexts&) const = default;
};

inline constexpr std::size_t kNodeCodeMaxCharacters = 20;
inline constexpr int kNodeDialogId = 132;
inline constexpr const char* kNodeDialogCaption = "Edit Node Properties";

// One field of the node dialog as the given editor shows it.
struct NodeFieldInfo {
    NodeField field;
    int control;
    const char* label;
};

// The five fields in reading order.
std::array<NodeFieldInfo, 5> nodeFieldOrder(TopoEditor editor);

// The field's control number and label in the given editor.
NodeFieldInfo nodeFieldInfo(TopoEditor editor, NodeField field);

// The edit boxes' texts for the held values (doubles as %.15g).
NodeFieldTexts nodeFieldTexts(const NodeFieldValues& values);

// Checks one field's text in the given editor.
Checked<double> readNodeNumber(TopoEditor editor, NodeField field, std::string_view text);

// Reads the five boxes in the editor's order over the values the dialog
// `held`. The result's values are what the node is written with; its failure,
// when set, names the control to focus and the message to show.
DialogReading<NodeFieldValues> readNodeFields(TopoEditor editor, const NodeFieldTexts& entered,
                                              const NodeFieldValues& held);

}  // namespace vorn
