#pragma once
#include "render/EditorScene.h"

namespace vorn::shell {

// The whole run of an editor program: settings, then the document and its
// window, then the command line (nothing: a new document; a path: that file,
// or the program ends with 1 after the document has said why), then the
// window is shown and the event loop runs. Returns the exit code.
int runEditorProgram(EditorKind kind, int argc, char** argv);

}  // namespace vorn::shell
