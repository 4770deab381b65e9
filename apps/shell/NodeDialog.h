#pragma once
// The editors' modeless "Edit Node Properties" dialog: the five fields of the
// node it shows and the buttons that write them into the node and move on.
#include <QDialog>
#include <functional>

#include "render/EditorScene.h"

class QLineEdit;

namespace vorn {
class CTopoDoc;
}

namespace vorn::shell {

class NodeDialog : public QDialog {
    Q_OBJECT

public:
    // `changed` runs after every button that may have changed the document
    // or the node shown (the window redraws).
    NodeDialog(EditorKind kind, CTopoDoc& doc, std::function<void()> changed,
               QWidget* parent = nullptr);

    // Fills the fields from the document's dialog state and shows the dialog.
    void present();
    // The boxes' texts into the document's dialog state, as typed.
    void takeTexts();
    // The document's dialog state into the boxes.
    void fill();

    QLineEdit* field(const char* name) const;

    // The buttons, in the order of the dialog.
    void changeNode();
    void deleteNode();
    void nextNode();
    void newNode();
    void done();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTopoDoc& doc_;
    std::function<void()> changed_;
    QLineEdit* code_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* parameter1_;
    QLineEdit* parameter2_;
};

}  // namespace vorn::shell
