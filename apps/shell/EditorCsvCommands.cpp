#include "apps/shell/EditorCsvCommands.h"

#include "apps/shell/EditorWindow.h"

namespace vorn::shell {

void bindCsvCommands(EditorWindow&) {}

}  // namespace vorn::shell
