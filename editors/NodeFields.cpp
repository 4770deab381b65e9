/*
 * Describes the node dialog's fields for each editor and converts between stored node values and
 * the texts typed into the dialog. nodeFieldInfo gives each field its control and label;
 * nodeFieldOrder puts the fields in the editor's reading order. nodeFieldTexts fills the boxes
 * from the held values. readNodeFields walks that order, checking each text with readText or
 * readNodeNumber and writing accepted values over a copy of the held ones. The reading stops at
 * the first refusal.
 */
#include "editors/NodeFields.h"

#include <optional>

namespace vorn {
namespace {

// Range of the bed editor's roughness height.
constexpr ValueRange kBedRoughness{0.0, 99999.999};
// Range that the ice editor applies to both parameters: its roughness height and its ice
// thickness.
constexpr ValueRange kIceValue{0.0, 100000.0};

const std::string& textOf(const NodeFieldTexts& t, NodeField f) {
    switch (f) {
        case NodeField::code:
            return t.code;
        case NodeField::x:
            return t.x;
        case NodeField::y:
            return t.y;
        case NodeField::parameter1:
            return t.parameter1;
        case NodeField::parameter2:
            return t.parameter2;
    }
    // Reached only for a value outside the enumerators; the code text is the fallback.
    return t.code;
}

double& numberOf(NodeFieldValues& v, NodeField f) {
    switch (f) {
        case NodeField::x:
            return v.x;
        case NodeField::y:
            return v.y;
        case NodeField::parameter1:
            return v.parameter1;
        // Both parameter2 and code land here, but readNodeFields handles code on its own branch
        // and never asks for its number.
        default:
            return v.parameter2;
    }
}

}  // namespace

std::array<NodeFieldInfo, 5> nodeFieldOrder(TopoEditor editor) {
    using F = NodeField;
    // The bed editor reads parameter2 first, so a bad x in the bed editor has already let the
    // roughness height through.
    if (editor == TopoEditor::bed)
        return {nodeFieldInfo(editor, F::parameter2), nodeFieldInfo(editor, F::x),
                nodeFieldInfo(editor, F::y), nodeFieldInfo(editor, F::parameter1),
                nodeFieldInfo(editor, F::code)};
    return {nodeFieldInfo(editor, F::x), nodeFieldInfo(editor, F::y),
            nodeFieldInfo(editor, F::parameter2), nodeFieldInfo(editor, F::parameter1),
            nodeFieldInfo(editor, F::code)};
}

NodeFieldInfo nodeFieldInfo(TopoEditor editor, NodeField field) {
    const bool bed = editor == TopoEditor::bed;
    switch (field) {
        case NodeField::code:
            return {field, 1008, "code"};
        case NodeField::x:
            return {field, 1013, "x coordinate"};
        case NodeField::y:
            return {field, 1005, "y coordinate"};
        case NodeField::parameter1:
            return {field, 1006, bed ? "bed elevation" : "ice thickness"};
        case NodeField::parameter2:
            return bed ? NodeFieldInfo{field, 1007, "roughness height"}
                       : NodeFieldInfo{field, 1018, "ice roughness height"};
    }
    // Only a value outside the enumerators gets here; it yields control 0 and an empty label.
    return {field, 0, ""};
}

NodeFieldTexts nodeFieldTexts(const NodeFieldValues& v) {
    return {v.code, formatDouble(v.x), formatDouble(v.y), formatDouble(v.parameter1),
            formatDouble(v.parameter2)};
}

Checked<double> readNodeNumber(TopoEditor editor, NodeField field, std::string_view text) {
    const bool bed = editor == TopoEditor::bed;
    // Parameter2 is range-checked in both editors, with the editor's range; parameter1 is checked
    // only in the ice editor; x, y and the bed elevation take any double readDouble accepts.
    if (field == NodeField::parameter2) return readDouble(text, bed ? kBedRoughness : kIceValue);
    if (field == NodeField::parameter1 && !bed) return readDouble(text, kIceValue);
    return readDouble(text);
}

DialogReading<NodeFieldValues> readNodeFields(TopoEditor editor, const NodeFieldTexts& entered,
                                              const NodeFieldValues& held) {
    // Starting from the held values is what lets unread fields keep them; the failure stays empty
    // while every field is accepted.
    DialogReading<NodeFieldValues> reading{held, std::nullopt};
    for (const NodeFieldInfo& info : nodeFieldOrder(editor)) {
        const std::string& text = textOf(entered, info.field);
        std::string message;
        if (info.field == NodeField::code) {
            Checked<std::string> code = readText(text, kNodeCodeMaxCharacters);
            if (code.ok())
                reading.values.code = std::move(*code.value);
            else
                message = std::move(code.message);
        } else {
            Checked<double> number = readNodeNumber(editor, info.field, text);
            if (number.ok())
                numberOf(reading.values, info.field) = *number.value;
            else
                message = std::move(number.message);
        }
        // An empty message means the field was taken. Example: in the ice editor with y typed as
        // "abc", x is written, the failure names control 1005, and parameter2, parameter1 and code
        // keep their held values.
        if (!message.empty()) {
            reading.failure = FieldFailure{info.control, std::move(message)};
            break;
        }
    }
    return reading;
}

}  // namespace vorn
