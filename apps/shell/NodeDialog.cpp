/*
 * Builds a modeless dialog of five text boxes over the node-dialog state that CTopoDoc keeps, and
 * moves texts between that state and the boxes. fill copies the state into the boxes and takeTexts
 * copies the boxes back. Each button applies or discards the typed texts through the document,
 * lets the document settle which node is shown, refills the boxes, and then runs the changed
 * callback so the window redraws. Done and closing the window both tell the document that the
 * dialog is hidden.
 */
#include "apps/shell/NodeDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "apps/shell/DialogWidgets.h"
#include "editors/TopoDoc.h"

namespace vorn::shell {

namespace {

// EditorKind::Bed selects the bed editor's field labels; every other kind gets the ice editor's.
TopoEditor editorOf(EditorKind kind) {
    return kind == EditorKind::Bed ? TopoEditor::bed : TopoEditor::ice;
}

}  // namespace

NodeDialog::NodeDialog(EditorKind kind, CTopoDoc& doc, std::function<void()> changed,
                       QWidget* parent)
    : QDialog(parent), doc_(doc), changed_(std::move(changed)) {
    setObjectName("nodeDialog");
    setWindowTitle(kNodeDialogCaption);
    // Modeless: the editor window stays usable while the dialog is open.
    setModal(false);
    const TopoEditor editor = editorOf(kind);
    code_ = editBox(QString(), "code", this);
    code_->setMaxLength(static_cast<int>(kNodeCodeMaxCharacters) + 1);
    x_ = editBox(QString(), "x", this);
    y_ = editBox(QString(), "y", this);
    parameter1_ = editBox(QString(), "parameter1", this);
    parameter2_ = editBox(QString(), "parameter2", this);
    auto* form = new QFormLayout;
    auto label = [editor](NodeField f) { return QString(nodeFieldInfo(editor, f).label); };
    form->addRow(label(NodeField::code), code_);
    form->addRow(label(NodeField::x), x_);
    form->addRow(label(NodeField::y), y_);
    form->addRow(label(NodeField::parameter1), parameter1_);
    form->addRow(label(NodeField::parameter2), parameter2_);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* text, const char* name, void (NodeDialog::*act)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // No button takes Enter by focus, so Enter in any box goes to the default button, Done,
        // which hides the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
        buttons->addWidget(b);
        return b;
    };
    button("Change Node", "changeNode", &NodeDialog::changeNode);
    button("Delete Node", "deleteNode", &NodeDialog::deleteNode);
    button("Next Node", "nextNode", &NodeDialog::nextNode);
    button("New Node", "newNode", &NodeDialog::newNode);
    button("Done", "done", &NodeDialog::done)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Looks a box up by the object name given at construction ("code", "x", "y", "parameter1",
// "parameter2"). Any other name, including a button's, yields nullptr.
QLineEdit* NodeDialog::field(const char* name) const { return findChild<QLineEdit*>(name); }

void NodeDialog::fill() {
    const NodeFieldTexts& texts = doc_.nodeDialog().texts;
    code_->setText(QString::fromStdString(texts.code));
    x_->setText(QString::fromStdString(texts.x));
    y_->setText(QString::fromStdString(texts.y));
    parameter1_->setText(QString::fromStdString(texts.parameter1));
    parameter2_->setText(QString::fromStdString(texts.parameter2));
}

void NodeDialog::takeTexts() {
    NodeFieldTexts& texts = doc_.nodeDialog().texts;
    texts.code = code_->text().toStdString();
    texts.x = x_->text().toStdString();
    texts.y = y_->text().toStdString();
    texts.parameter1 = parameter1_->text().toStdString();
    texts.parameter2 = parameter2_->text().toStdString();
}

void NodeDialog::present() {
    fill();
    show();
}

void NodeDialog::changeNode() {
    takeTexts();
    doc_.applyNodeDialog();
    fill();
    if (changed_) changed_();
}

// Each of these acts on the node shown and then shows the node that results;
// with no such node the fields stay as they were.
void NodeDialog::nextNode() {
    takeTexts();
    doc_.applyNodeDialog();
    // The node shown becomes the document's current node, so the step starts from it.
    doc_.setCurrentNode(doc_.nodeDialog().node);
    // showNodeDialog puts the resulting node into the dialog state that fill then reads.
    if (doc_.nextNode() != nullptr) doc_.showNodeDialog();
    fill();
    if (changed_) changed_();
}

void NodeDialog::newNode() {
    takeTexts();
    doc_.applyNodeDialog();
    doc_.setCurrentNode(doc_.nodeDialog().node);
    if (doc_.newNodeBeside() != nullptr) doc_.showNodeDialog();
    fill();
    if (changed_) changed_();
}

void NodeDialog::deleteNode() {
    // The fields are not taken: the node goes.
    doc_.setCurrentNode(doc_.nodeDialog().node);
    if (doc_.deleteCurrentNode() != nullptr) doc_.showNodeDialog();
    fill();
    if (changed_) changed_();
}

void NodeDialog::done() {
    // Unlike closeEvent, Done also runs changed_; closing through the window frame only hides the
    // document's dialog state.
    doc_.hideNodeDialog();
    hide();
    if (changed_) changed_();
}

void NodeDialog::closeEvent(QCloseEvent* event) {
    doc_.hideNodeDialog();
    QDialog::closeEvent(event);
}

}  // namespace vorn::shell
