#pragma once
#include "editors/TopoDoc.h"
#include "model/Shallow.h"

namespace vorn {

// The bed editor's document: a bed TIN of ShallowNodes with elevation and
// roughness height.
class CVorn_BedDoc : public CTopoDoc {
public:
    explicit CVorn_BedDoc(Prompter& user);
    ~CVorn_BedDoc() override;

    Shallow shallowPhysics;
    double currentRoughness = 0.1;  // given to nodes added with the mouse

    // "&Set Roughness Everywhere ...", and inside the region when one is closed.
    void setRoughness();
    // The value taken without the dialog; false, changing nothing, when the
    // dialog would refuse it.
    bool setRoughness(double value);

protected:
    Physics& physics() override { return shallowPhysics; }
    const char* saveQuestion() const override { return "Would you like to save this .bed file?"; }
    const char* documentFilter() const override { return "Vorn_Bed Files (*.bed)|*.bed||"; }
    const char* documentExtension() const override { return ".BED"; }
    const char* importFilter() const override {
        return "Bed Topograghy Files (*.bed;*.txt)|*.bed;*.txt|Channel Index Files "
               "(*.chi;*.txt)|*.chi;*.txt|Point Files (*.xyz;*.txt;*.csv;*.pts)|"
               "*.xyz;*.txt;*.csv;*.pts|All Files|*.*||";
    }
    bool dropsInvalidBreaklines() const override { return true; }
    TopoEditor editorKind() const override { return TopoEditor::bed; }
    Node* makeMouseNode(std::int32_t number, double x, double y) override;
    Node* makeBesideNode(std::int32_t number, double x, double y) override;
    Node* makePointNode(std::int32_t number, double x, double y, double z) override;
    void parametersOf(const Node& node, double& first, double& second) const override;
    void writeFields(Node& node, const NodeFieldValues& values) override;
};

}  // namespace vorn
