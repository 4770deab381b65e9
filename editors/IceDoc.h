#pragma once
#include "editors/TopoDoc.h"
#include "model/Ice.h"

namespace vorn {

// The ice editor's document: an ice TIN of IceNodes with thickness and
// under-ice roughness height, and the specific gravity of ice, which the file
// carries as its global properties.
class CVorn_IceDoc : public CTopoDoc {
public:
    explicit CVorn_IceDoc(Prompter& user);
    ~CVorn_IceDoc() override;

    Ice icePhysics;
    double currentIceRoughness = 0.1;
    double currentIceThickness = 1.0;
    // Which property the region being drawn is for: 1 ice roughness, 2 ice
    // thickness, 0 when no region is being drawn.
    int regionProperty = 0;

    // Each command asks through its value dialog, then calls its twin, which
    // takes the value (false, changing nothing, when the dialog would refuse it).
    void setIceRoughness();
    bool setIceRoughness(double value);
    void setIceThickness();
    bool setIceThickness(double value);
    void setGlobalIceProperties();
    bool setGlobalIceProperties(double specificGravity);

protected:
    Physics& physics() override { return icePhysics; }
    const char* saveQuestion() const override { return "Would you like to save this .ice file?"; }
    const char* documentFilter() const override { return "Vorn_Ice Files (*.ice)|*.ice||"; }
    const char* documentExtension() const override { return ".ice"; }
    const char* importFilter() const override {
        return "Bed Topograghy Files (*.bed)|*.bed|Channel Index Files (*.chi)|*.chi|Point Files "
               "(*.xyz;*.txt;*.csv;*.pts)|*.xyz;*.txt;*.csv;*.pts|All Files|*.*||";
    }
    bool dropsInvalidBreaklines() const override { return false; }
    Ice* globalProperties() override { return &icePhysics; }
    void resetForNew() override { icePhysics.specificGravity = 0.92; }
    TopoEditor editorKind() const override { return TopoEditor::ice; }
    Node* makeMouseNode(std::int32_t number, double x, double y) override;
    Node* makeBesideNode(std::int32_t number, double x, double y) override;
    Node* makePointNode(std::int32_t number, double x, double y, double z) override;
    void parametersOf(const Node& node, double& first, double& second) const override;
    void writeFields(Node& node, const NodeFieldValues& values) override;
};

}  // namespace vorn
