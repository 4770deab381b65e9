#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "apps/shell/CommandTable.h"

namespace vorn::shell {
namespace {

struct Program {
    const char* name;
    const CommandTable& (*table)();
};

const Program kPrograms[] = {{"bed", bedCommands}, {"ice", iceCommands}, {"mesh", meshCommands}};

TEST(CommandTableTest, EveryKeyAndButtonReachesADescribedCommand) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const CommandTable& table = program.table();
        std::set<std::string> keys;
        for (const KeyBinding& binding : table.keys) {
            EXPECT_NE(table.find(binding.command), nullptr) << binding.keys;
            EXPECT_TRUE(keys.insert(binding.keys).second) << binding.keys << " bound twice";
        }
        for (const ToolButton& button : table.toolbar) {
            if (button.isGap()) continue;
            const MenuEntry* entry = table.find(button.command);
            ASSERT_NE(entry, nullptr) << button.command;
            EXPECT_FALSE(entry->tip.empty()) << button.command << " has no tool tip";
            EXPECT_FALSE(button.icon.empty());
        }
    }
}

TEST(CommandTableTest, IceEditorRunsEveryEntryByItsOwnCommand) {
    std::map<int, std::string> owner;
    const CommandTable& table = iceCommands();
    for (const Menu& menu : table.menus) {
        for (const MenuEntry& entry : menu.entries) {
            if (entry.isSeparator()) continue;
            auto [it, fresh] = owner.emplace(entry.command, entry.text);
            EXPECT_TRUE(fresh) << entry.command << " runs both \"" << it->second << "\" and \""
                               << entry.text << "\"";
        }
    }
    // The ids the ice editor renumbered away from the bed editor's.
    for (int id : {32831, 32832, 32834, 32829, 32827, 32825, 32828}) {
        EXPECT_EQ(owner.count(id), 1U) << id;
    }
}

TEST(CommandTableTest, LookupFindsHiddenCommandsAndListsKeysInOrder) {
    const CommandTable& bed = bedCommands();
    ASSERT_NE(bed.find(command::kNextPane), nullptr);
    EXPECT_TRUE(bed.find(command::kNextPane)->inert);
    EXPECT_EQ(bed.find(99999), nullptr);
    EXPECT_EQ(bed.keysOf(command::kUndo), (std::vector<std::string>{"Ctrl+Z", "Alt+Backspace"}));
    EXPECT_TRUE(bed.keysOf(32824).empty());  // Background shows Ctrl+B but has no key
    EXPECT_EQ(iceCommands().find(command::kHelp), nullptr);
    EXPECT_EQ(iconResource("zoom_out"), ":/icons/zoom_out.svg");
}

}  // namespace
}  // namespace vorn::shell
