/*
 * The bed editor's document: it makes the ShallowNodes CTopoDoc asks for through its
 * shallowPhysics, and maps their elevation and roughness onto the two generic node parameters used
 * by the fields dialog.
 */
#include "editors/BedDoc.h"

#include "model/ShallowNode.h"

namespace vorn {

CVorn_BedDoc::CVorn_BedDoc(Prompter& user) : CTopoDoc(user) {}

CVorn_BedDoc::~CVorn_BedDoc() {
    // The TINs hold nodes of this document's physics: they go first.
    releaseTins();
}

Node* CVorn_BedDoc::makeMouseNode(std::int32_t number, double x, double y) {
    // A node added with the mouse starts at elevation 100.0 and takes the current roughness.
    Node* node = shallowPhysics.makeNode(number, x, y, 100.0);
    static_cast<ShallowNode*>(node)->roughness = currentRoughness;
    return node;
}

Node* CVorn_BedDoc::makeBesideNode(std::int32_t number, double x, double y) {
    return shallowPhysics.makeNode(number, x, y, 100.0);  // roughness 0.1, not the current one
}

Node* CVorn_BedDoc::makePointNode(std::int32_t number, double x, double y, double z) {
    return shallowPhysics.makeNode(number, x, y, z);
}

// Elevation is the first parameter and roughness the second. The cast relies on every node coming
// from shallowPhysics.
void CVorn_BedDoc::parametersOf(const Node& node, double& first, double& second) const {
    first = node.z;
    second = static_cast<const ShallowNode&>(node).roughness;
}

void CVorn_BedDoc::writeFields(Node& node, const NodeFieldValues& values) {
    // An empty code clears the node's comment by passing null instead of an empty string.
    node.setComment(values.code.empty() ? nullptr : values.code.c_str());
    node.setPosition(values.x, values.y, values.parameter1);
    static_cast<ShallowNode&>(node).roughness = values.parameter2;
}

void CVorn_BedDoc::setRoughness() {
    // The dialog opens on the current roughness; a cancelled dialog changes nothing.
    const std::optional<double> value = askValue(ValueDialog::bedRoughness, currentRoughness);
    if (value) setRoughness(*value);
}

bool CVorn_BedDoc::setRoughness(double value) {
    if (!valueAccepted(ValueDialog::bedRoughness, value)) return false;
    // The shared document code gets the value, currentRoughness and a getter and setter for a
    // node's roughness, and applies the value everywhere or inside a closed region.
    setEverywhereOrInRegion(
        "Set Roughness", value, currentRoughness,
        [](const Node& n) { return static_cast<const ShallowNode&>(n).roughness; },
        [](Node& n, double v) { static_cast<ShallowNode&>(n).roughness = v; });
    return true;
}

}  // namespace vorn
