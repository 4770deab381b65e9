#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;

namespace vorn {

// The one-line input dialog the commands ask their single values with: the
// title as the caption, the prompt above a line edit that starts with the
// default text selected (typing replaces it), OK and Cancel.
class LineInputDialog : public QDialog {
public:
    LineInputDialog(const QString& title, const QString& prompt, const QString& defaultText,
                    QWidget* parent = nullptr);

    QString text() const;

private:
    QLineEdit* edit_;
};

}  // namespace vorn
