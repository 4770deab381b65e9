#include "apps/shell/EditorValueCommands.h"

#include "apps/shell/EditorWindow.h"

namespace vorn::shell {

void bindValueCommands(EditorWindow&) {}

}  // namespace vorn::shell
