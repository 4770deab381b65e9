#pragma once
// The editors' four CSV commands: the nodal dump, the grid dump, the section
// and the extract of points read from a file.
namespace vorn::shell {

class EditorWindow;

void bindCsvCommands(EditorWindow& window);

}  // namespace vorn::shell
