/*
 * Turns a command id into message text: the name of its enum, followed by its number unless the id
 * is no command.
 */
#include "apps/shell/CommandIds.h"

namespace vorn::shell {

std::string describe(CommandId id) {
    static constexpr const char* kSetNames[] = {"no command", "FrameCommand", "BedCommand",
                                                "IceCommand", "MeshCommand"};
    const std::string set = kSetNames[static_cast<std::size_t>(id.set())];
    return id.isNone() ? set : set + " " + std::to_string(id.number());
}

}  // namespace vorn::shell
