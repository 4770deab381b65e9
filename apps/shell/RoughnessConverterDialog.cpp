/*
 * Lays out a one-sentence form: a radius, a choice of Manning's n or ks, a value, and a read-only
 * result. The arithmetic and the checks are left to calculateRoughness. Changing the choice
 * refreshes the result label and both units through showLabels. Calculate either shows the
 * formatted result or reports the failure through the Prompter and puts the focus on the box named
 * by the failure's control. keyPressEvent makes Enter close the dialog, since no button is the
 * default.
 */
#include "apps/shell/RoughnessConverterDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

// Each number box starts at zero, formatted as results are, and carries an object name by which it
// can be found.
QLineEdit* numberBox(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(formatDouble(0.0)), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel* namedLabel(const char* text, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

RoughnessConverterDialog::RoughnessConverterDialog(TopoEditor editor, Prompter& user,
                                                   QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      user_(user),
      radius_(numberBox("radius", this)),
      input_(new QComboBox(this)),
      value_(numberBox("inputValue", this)),
      inputUnit_(namedLabel("", "inputUnit", this)),
      calculate_(new QPushButton("Calculate", this)),
      resultLabel_(namedLabel("", "resultLabel", this)),
      result_(numberBox("result", this)),
      resultUnit_(namedLabel("", "resultUnit", this)) {
    setWindowTitle("Roughness Converter");
    input_->setObjectName("input");
    input_->addItems({"Manning's n", "ks"});
    // The combo box index is cast to and from RoughnessInput, so the item order must match the
    // enum: Manning's n at the index of manningN, ks at the index of ks.
    input_->setCurrentIndex(static_cast<int>(RoughnessInput::manningN));
    result_->setReadOnly(true);
    // Enter closes the dialog; only a click or the space bar calculates.
    calculate_->setAutoDefault(false);
    calculate_->setDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("For a hydraulic radius of R =", this), 0, 0, 1, 2);
    layout->addWidget(radius_, 0, 2);
    layout->addWidget(new QLabel("m,", this), 0, 3);
    auto* lead = new QLabel("and a", this);
    lead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lead, 1, 0);
    auto* choice = new QHBoxLayout;
    choice->addWidget(input_);
    choice->addWidget(new QLabel("=", this));
    layout->addLayout(choice, 1, 1);
    layout->addWidget(value_, 1, 2);
    layout->addWidget(inputUnit_, 1, 3);
    layout->addWidget(calculate_, 2, 0);
    resultLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(resultLabel_, 2, 1);
    layout->addWidget(result_, 2, 2);
    layout->addWidget(resultUnit_, 2, 3);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized and follows
    // the labels as their lengths change with the choice.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Called once before the signal is connected, so the labels are filled for the first choice
    // instead of staying empty.
    showLabels();
    connect(input_, &QComboBox::currentIndexChanged, this, [this] { showLabels(); });
    connect(calculate_, &QPushButton::clicked, this, [this] { calculate(); });
    radius_->setFocus();
}

RoughnessInput RoughnessConverterDialog::selection() const {
    // Any index other than the one for ks, including -1 when nothing is selected, counts as
    // Manning's n.
    return input_->currentIndex() == static_cast<int>(RoughnessInput::ks)
               ? RoughnessInput::ks
               : RoughnessInput::manningN;
}

void RoughnessConverterDialog::showLabels() {
    const RoughnessLabels labels = roughnessLabels(selection());
    resultLabel_->setText(QString::fromLatin1(labels.result));
    inputUnit_->setText(QString::fromLatin1(labels.inputUnit));
    resultUnit_->setText(QString::fromLatin1(labels.resultUnit));
}

// The failure's control is matched against the radius constant and against the editor-dependent id
// of the value box. Any other id gives null, and the focus then stays where it was.
QLineEdit* RoughnessConverterDialog::fieldFor(int control) const {
    if (control == kHydraulicRadiusControl) return radius_;
    if (control == inputValueControl(editor_)) return value_;
    return nullptr;
}

void RoughnessConverterDialog::calculate() {
    const RoughnessResult outcome = calculateRoughness(
        editor_, selection(), radius_->text().toStdString(), value_->text().toStdString());
    // result_ is written only after a success, so a refused box leaves the previous result on
    // screen.
    if (outcome.failure) {
        user_.message(outcome.failure->message, Buttons::ok, MessageIcon::warning);
        if (QLineEdit* field = fieldFor(outcome.failure->control)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    result_->setText(QString::fromStdString(formatDouble(*outcome.value)));
}

void RoughnessConverterDialog::keyPressEvent(QKeyEvent* event) {
    // With no default button the dialog would let Enter pass unused.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Masking out KeypadModifier lets the keypad's Enter count as well. Enter held with Shift,
    // Ctrl or Alt goes on to QDialog's own handling.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vorn::shell
