#include "apps/shell/ExportCommands.h"

#include "apps/shell/MainFrame.h"

namespace vorn::shell {

void bindExportCommands(MainFrame&) {}

}  // namespace vorn::shell
