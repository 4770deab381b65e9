#pragma once
// The editors' value commands: setting roughness, ice thickness and the ice's
// specific gravity everywhere, and the roughness converter.
namespace vorn::shell {

class EditorWindow;

// Command numbers of the value commands. The bed and the ice editor share
// 32804 for their roughness; the others belong to one editor only.
namespace value_command {
inline constexpr int kSetRoughnessEverywhere = 32804;
inline constexpr int kBedRoughnessConverter = 32823;
inline constexpr int kIceRoughnessConverter = 32829;
// Ice editor only: in the bed editor 32825 is the background switch.
inline constexpr int kSetIceThicknessEverywhere = 32825;
inline constexpr int kSetGlobalIceProperties = 32828;
}  // namespace value_command

void bindValueCommands(EditorWindow& window);

}  // namespace vorn::shell
