/*
 * Checks the three programs' command tables, which are reached through kPrograms. Every key
 * binding and toolbar button must resolve through find to an entry, and no key text may be bound
 * twice. Every id in menus, hidden commands, keys and toolbar must belong to the table's own
 * numbering. A list of shared numbers shows that each table keeps its own entry for a number and
 * refuses the other programs' ids for it. Further checks cover unique ice menu numbers, inert
 * hidden commands, key order and icon paths.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/shell/CommandTable.h"

namespace vorn::shell {
namespace {

// Pairs the name used in traces and failure messages with the function that returns that program's
// table.
struct Program {
    const char* name;
    const CommandTable& (*table)();
};

// Order matters: the second test pairs these by index with the Bed, Ice and Mesh numberings, and
// the third takes bed, ice and mesh as elements 0, 1 and 2.
const Program kPrograms[] = {{"bed", bedCommands}, {"ice", iceCommands}, {"mesh", meshCommands}};

TEST(CommandTableTest, EveryKeyAndButtonReachesADescribedCommand) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const CommandTable& table = program.table();
        std::set<std::string> keys;
        for (const KeyBinding& binding : table.keys) {
            EXPECT_NE(table.find(binding.command), nullptr) << binding.keys;
            // insert reports false in .second when the key text is already in the set, so one key
            // bound to two commands fails here.
            EXPECT_TRUE(keys.insert(binding.keys).second) << binding.keys << " bound twice";
        }
        for (const ToolButton& button : table.toolbar) {
            // Gaps are spacers with no command, so they are skipped before lookup.
            if (button.isGap()) continue;
            const MenuEntry* entry = table.find(button.command);
            // ASSERT rather than EXPECT because the next line dereferences entry; a failure ends
            // the whole test, remaining programs included.
            ASSERT_NE(entry, nullptr) << describe(button.command);
            EXPECT_FALSE(entry->tip.empty()) << describe(button.command) << " has no tool tip";
            EXPECT_FALSE(button.icon.empty());
        }
    }
}

// Actions are kept by number, so a table must hold only the frame's ids and
// its own program's: another program's id could share a number with one of
// its entries and take that entry's action.
TEST(CommandTableTest, EveryCommandOfATableIsTheFramesOrItsProgramsOwn) {
    // Index i must line up with kPrograms, so reordering either array breaks this test.
    const CommandSet numberings[] = {CommandSet::Bed, CommandSet::Ice, CommandSet::Mesh};
    for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
        SCOPED_TRACE(kPrograms[i].name);
        const CommandTable& table = kPrograms[i].table();
        EXPECT_EQ(table.numbering, numberings[i]);
        // where is whatever locates the id in the table (entry text, key text or icon name), used
        // only in the failure message.
        const auto expectOwn = [&](CommandId id, const std::string& where) {
            EXPECT_TRUE(id.belongsTo(table.numbering)) << describe(id) << " at " << where;
        };
        for (const Menu& menu : table.menus)
            for (const MenuEntry& entry : menu.entries)
                if (!entry.isSeparator()) expectOwn(entry.command, entry.text);
        for (const MenuEntry& entry : table.hiddenCommands) expectOwn(entry.command, entry.text);
        for (const KeyBinding& binding : table.keys) expectOwn(binding.command, binding.keys);
        for (const ToolButton& button : table.toolbar)
            if (!button.isGap()) expectOwn(button.command, button.icon);
    }
}

// The numbers that run different commands in different programs: each
// program's table finds its own meaning, and refuses the other programs' ids
// although their number is in it.
TEST(CommandTableTest, OneNumberKeepsEachProgramsOwnMeaning) {
    struct Meaning {
        const Program& program;
        CommandId id;
        const char* text;
    };
    struct Collision {
        int number;
        std::vector<Meaning> meanings;
    };
    const Program& bed = kPrograms[0];
    const Program& ice = kPrograms[1];
    const Program& mesh = kPrograms[2];
    const Collision collisions[] = {
        {32839,
         {{mesh, MeshCommand::OpenIce, "Open &Ice File\tCtrl+I"},
          {bed, BedCommand::Export, "&Export ..."}}},
        {32834,
         {{mesh, MeshCommand::BisectBoundarySegment, "Bisect Boundary Segment"},
          {ice, IceCommand::Export, "&Export ..."}}},
        {32822,
         {{mesh, MeshCommand::FindWorstTriangle, "Find Worst Triangle"},
          {bed, BedCommand::ExtractPointsCsv, "Extract points to csv file..."}}},
        {32825,
         {{mesh, MeshCommand::DisplayOptions, "Display Options\t<Rt-Click>"},
          {bed, BedCommand::Background, "Backgroun&d"},
          {ice, IceCommand::SetThicknessEverywhere, "Set Ice &Thickness Everywhere ..."}}},
        {32799,
         {{mesh, MeshCommand::SetOutflow, "Set &Outflow"},
          {ice, IceCommand::Import, "&Import ..."}}},
    };
    for (const Collision& collision : collisions) {
        SCOPED_TRACE(collision.number);
        for (const Meaning& meaning : collision.meanings) {
            // Confirms the number really is shared, e.g. MeshCommand::OpenIce and
            // BedCommand::Export both report 32839.
            EXPECT_EQ(meaning.id.number(), collision.number);
            const MenuEntry* entry = meaning.program.table().find(meaning.id);
            ASSERT_NE(entry, nullptr) << meaning.program.name;
            EXPECT_EQ(entry->text, meaning.text);
            for (const Meaning& other : collision.meanings) {
                // Compares program addresses; bed, ice and mesh are references into kPrograms, so
                // identity is enough.
                if (&other.program == &meaning.program) continue;
                // Ids of different programs must compare unequal although number() is the same.
                EXPECT_FALSE(other.id == meaning.id);
                // E.g. the bed table holds 32839 as Export, yet find(MeshCommand::OpenIce) must
                // give null there.
                EXPECT_EQ(meaning.program.table().find(other.id), nullptr)
                    << meaning.program.name << " found " << describe(other.id);
            }
        }
    }
}

TEST(CommandTableTest, IceEditorRunsEveryEntryByItsOwnCommand) {
    std::map<int, std::string> owner;
    const CommandTable& table = iceCommands();
    for (const Menu& menu : table.menus) {
        for (const MenuEntry& entry : menu.entries) {
            if (entry.isSeparator()) continue;
            // emplace leaves the map unchanged when the number is already a key, returning false
            // and an iterator to the first entry's text, which the message names.
            auto [it, fresh] = owner.emplace(entry.command.number(), entry.text);
            EXPECT_TRUE(fresh) << describe(entry.command) << " runs both \"" << it->second
                               << "\" and \"" << entry.text << "\"";
        }
    }
    // The ids the ice editor renumbered away from the bed editor's.
    for (int id : {32831, 32832, 32834, 32829, 32827, 32825, 32828}) {
        // A map's count is 0 or 1, so this checks that some ice menu entry uses each number.
        EXPECT_EQ(owner.count(id), 1U) << id;
    }
}

TEST(CommandTableTest, LookupFindsHiddenCommandsAndListsKeysInOrder) {
    const CommandTable& bed = bedCommands();
    ASSERT_NE(bed.find(FrameCommand::NextPane), nullptr);
    // A frame command is found through the bed table, and its entry is marked inert.
    EXPECT_TRUE(bed.find(FrameCommand::NextPane)->inert);
    // A default-constructed CommandId matches no entry.
    EXPECT_EQ(bed.find(CommandId{}), nullptr);
    // keysOf lists keys in binding order, so Ctrl+Z comes before Alt+Backspace.
    EXPECT_EQ(bed.keysOf(FrameCommand::Undo),
              (std::vector<std::string>{"Ctrl+Z", "Alt+Backspace"}));
    EXPECT_TRUE(bed.keysOf(BedCommand::ChooseBackground).empty());  // shows Ctrl+B, has no key
    // The ice table has no entry for the frame's Help command.
    EXPECT_EQ(iceCommands().find(FrameCommand::Help), nullptr);
    // An icon name maps to an svg path in the Qt resource system.
    EXPECT_EQ(iconResource("zoom_out"), ":/icons/zoom_out.svg");
}

}  // namespace
}  // namespace vorn::shell
