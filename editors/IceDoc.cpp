/*
 * Implements the ice editor's document on CTopoDoc. Its node factories build IceNodes through
 * icePhysics, it maps a node's two parameters to ice thickness and ice roughness, and it offers
 * three value commands. Each command comes in two overloads. The parameterless overload shows its
 * value dialog seeded with the current value and passes any answer on. The overload taking a value
 * rechecks it with valueAccepted before changing anything, so direct callers get the same refusal
 * the dialog would give.
 */
#include "editors/IceDoc.h"

#include "model/IceNode.h"

namespace vorn {

CVorn_IceDoc::CVorn_IceDoc(Prompter& user) : CTopoDoc(user) {
    // Keeps at most the first 99 characters of the working directory; a shorter path is kept
    // whole.
    setWorkingDirectory(workingDirectory().substr(0, 99));
}

// Runs before icePhysics and the other members are destroyed, since members outlive the destructor
// body.
CVorn_IceDoc::~CVorn_IceDoc() { releaseTins(); }

// The casts assume icePhysics.makeNode returns an IceNode. A mouse node gets elevation 1.0 and the
// current thickness and roughness.
Node* CVorn_IceDoc::makeMouseNode(std::int32_t number, double x, double y) {
    Node* node = icePhysics.makeNode(number, x, y, 1.0);
    auto* ice = static_cast<IceNode*>(node);
    ice->thickness = currentIceThickness;
    ice->iceRoughness = currentIceRoughness;
    return node;
}

Node* CVorn_IceDoc::makeBesideNode(std::int32_t number, double x, double y) {
    return icePhysics.makeNode(number, x, y, 1.0);  // thickness 1.0, ice roughness 0.1
}

// Elevation is fixed at 100.0, and the point's z becomes the thickness: z 2.5 gives thickness 2.5.
Node* CVorn_IceDoc::makePointNode(std::int32_t number, double x, double y, double z) {
    Node* node = icePhysics.makeNode(number, x, y, 100.0);
    static_cast<IceNode*>(node)->thickness = z;
    return node;
}

void CVorn_IceDoc::parametersOf(const Node& node, double& first, double& second) const {
    const auto& ice = static_cast<const IceNode&>(node);
    first = ice.thickness;
    second = ice.iceRoughness;
}

// An empty code passes null, and the elevation is reset to 100.0 whatever was stored.
void CVorn_IceDoc::writeFields(Node& node, const NodeFieldValues& values) {
    node.setComment(values.code.empty() ? nullptr : values.code.c_str());
    node.setPosition(values.x, values.y, 100.0);
    auto& ice = static_cast<IceNode&>(node);
    ice.thickness = values.parameter1;
    ice.iceRoughness = values.parameter2;
}

void CVorn_IceDoc::setIceRoughness() {
    const std::optional<double> value = askValue(ValueDialog::iceRoughness, currentIceRoughness);
    if (value) setIceRoughness(*value);
}

bool CVorn_IceDoc::setIceRoughness(double value) {
    if (!valueAccepted(ValueDialog::iceRoughness, value)) return false;
    // The lambdas let the shared routine read and write each node's ice roughness.
    setEverywhereOrInRegion(
        "Set Ice Roughness", value, currentIceRoughness,
        [](const Node& n) { return static_cast<const IceNode&>(n).iceRoughness; },
        [](Node& n, double v) { static_cast<IceNode&>(n).iceRoughness = v; });
    return true;
}

void CVorn_IceDoc::setIceThickness() {
    const std::optional<double> value = askValue(ValueDialog::iceThickness, currentIceThickness);
    if (value) setIceThickness(*value);
}

bool CVorn_IceDoc::setIceThickness(double value) {
    if (!valueAccepted(ValueDialog::iceThickness, value)) return false;
    setEverywhereOrInRegion(
        "Set Ice Thickness", value, currentIceThickness,
        [](const Node& n) { return static_cast<const IceNode&>(n).thickness; },
        [](Node& n, double v) { static_cast<IceNode&>(n).thickness = v; });
    return true;
}

void CVorn_IceDoc::setGlobalIceProperties() {
    const std::optional<double> value =
        askValue(ValueDialog::iceProperties, icePhysics.specificGravity);
    if (value) setGlobalIceProperties(*value);
}

bool CVorn_IceDoc::setGlobalIceProperties(double specificGravity) {
    if (!valueAccepted(ValueDialog::iceProperties, specificGravity)) return false;
    setSetting("Set Global Ice Properties", icePhysics.specificGravity, specificGravity);
    return true;
}

}  // namespace vorn
