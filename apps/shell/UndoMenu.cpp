/*
 * Rewrites the Undo and Redo entries of a MainFrame from an UndoStack. namedEntryText splits an
 * entry's text at its tab and puts the step name between the label and the shortcut.
 */
#include "apps/shell/UndoMenu.h"

#include <QAction>

#include "apps/shell/MainFrame.h"
#include "editing/UndoStack.h"

namespace vorn::shell {

QString namedEntryText(const std::string& entryText, const std::string& step) {
    const QString text = QString::fromStdString(entryText);
    const qsizetype tab = text.indexOf('\t');
    const QString label = tab < 0 ? text : text.left(tab);
    const QString keys = tab < 0 ? QString() : text.mid(tab);
    // An empty step leaves the entry's text as it is.
    if (step.empty()) return label + keys;
    QString shown = QString::fromStdString(step);
    shown.replace('&', "&&");
    return label + ' ' + shown + keys;
}

void showUndoState(MainFrame& frame, const UndoStack& stack) {
    const auto show = [&frame](FrameCommand command, bool possible, const std::string& step) {
        QAction& entry = frame.requireAction(command);
        entry.setEnabled(possible);
        // The base text comes from the command table every time, not from the action, so step
        // names never pile up.
        entry.setText(namedEntryText(frame.commandTable().find(command)->text, step));
    };
    show(FrameCommand::Undo, stack.canUndo(), stack.undoText());
    show(FrameCommand::Redo, stack.canRedo(), stack.redoText());
}

}  // namespace vorn::shell
