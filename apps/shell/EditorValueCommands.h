#pragma once
// The editors' value commands: setting roughness, ice thickness and the ice's
// specific gravity everywhere, and the roughness converter.
namespace vorn::shell {

class EditorWindow;

void bindValueCommands(EditorWindow& window);

}  // namespace vorn::shell
