#pragma once
// The extent-and-spacing dialog of the editors' grid dump and section: two
// corners (or the start and end of the line) and the point spacing.
#include <QDialog>
#include <array>
#include <optional>

#include "editors/CsvCommands.h"
#include "editors/ValueDialogs.h"

class QLineEdit;

namespace vorn {
class Prompter;
}

namespace vorn::shell {

class GridDialog : public QDialog {
    Q_OBJECT

public:
    // A refused field is reported through `user`, which must outlive the
    // dialog. `check` judges fields that are numbers; none takes every number.
    GridDialog(const GridFieldValues& values, Prompter& user, GridFieldsCheck check = {},
               QWidget* parent = nullptr);

    // The values confirmed by OK; the ones given while the dialog was not confirmed.
    const GridFieldValues& values() const { return values_; }

    // OK: every box is read as a number, then the values are checked; the
    // first refusal is reported, its box takes the focus and the dialog stays open.
    void accept() override;

private:
    QLineEdit* fieldFor(int control) const;

    GridFieldValues values_;
    Prompter& user_;
    GridFieldsCheck check_;
    std::array<QLineEdit*, 5> fields_{};  // in the order of kGridFieldControls
};

// The dialog shown modally over `parent`, as the editors' commands ask for it.
std::optional<GridFieldValues> askGridFieldsInDialog(QWidget* parent, Prompter& user,
                                                     const GridFieldValues& shown,
                                                     const GridFieldsCheck& check);

}  // namespace vorn::shell
