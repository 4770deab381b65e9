/*
 * Runs the shared editor program as the bed editor with this command line.
 */
#include "apps/shell/EditorProgram.h"

int main(int argc, char** argv) {
    return vorn::shell::runEditorProgram(vorn::EditorKind::Bed, argc, argv);
}
