/*
 * Tests DescriptorBudget, which limits how many folder descriptors stay open while a walk descends
 * a chain of real folders. The fixture builds l0 to l7, and enter opens the next level, pushes it
 * and then calls entered with the whole stack; leave moves the deepest level out, pops it and
 * calls left with the remaining stack and the gone level. left reports whether the new deepest
 * level, closed earlier, must be opened again, and reopened takes a descriptor for it and checks
 * it against the identity remembered when it was closed.
 */
#include "core/walk/DescriptorBudget.h"

#include "core/walk/WalkCalls.h"
#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::TemporaryTree;

// A level as the budget sees it: a real open folder of a chain l0/l1/l2/...
struct Level {
    WalkDescriptor folder;
    walk::FolderIdentity identity;
    bool pending = false;
    [[nodiscard]] bool hasPending() const { return pending; }
};

class DescriptorBudgetTest : public ::testing::Test {
protected:
    // Eight nested levels, one more than the deepest test enters, since levelPath maps the current
    // stack size to the next depth.
    DescriptorBudgetTest() { tree.folder("l0/l1/l2/l3/l4/l5/l6/l7"); }

    [[nodiscard]] std::string levelPath(std::size_t depth) const {
        std::string relative = "l0";
        for (std::size_t level = 1; level <= depth; ++level) {
            relative += "/l" + std::to_string(level);
        }
        return tree.path(relative);
    }
    void enter(DescriptorBudget& budget, bool pending = false) {
        // The identity starts empty; the budget is expected to fill it in when it closes a level
        // that still has subfolders to visit.
        levels.push_back({walk::openRootFolder(levelPath(levels.size())), {}, pending});
        budget.entered(levels);
    }
    // "+" for an open level, "-" for a closed one, shallowest first.
    [[nodiscard]] std::string openLevels() const {
        std::string shown;
        for (const Level& level : levels) {
            shown += level.folder.isOpen() ? '+' : '-';
        }
        return shown;
    }
    // Three levels under a budget of two, the middle one closed, then the deepest one left.
    // Returns the level left; `reopen` tells whether the middle one must be opened again.
    [[nodiscard]] Level enterThreeAndLeaveOne(DescriptorBudget& budget, bool middlePending,
                                              bool& reopen) {
        enter(budget);
        enter(budget, middlePending);
        enter(budget);
        return leave(budget, reopen);
    }
    [[nodiscard]] Level leave(DescriptorBudget& budget, bool& reopen) {
        // Moved out rather than dropped, so the gone level's descriptor stays open for the caller,
        // who can open ".." from it to reach the parent.
        Level gone = std::move(levels.back());
        levels.pop_back();
        reopen = budget.left(levels, gone);
        return gone;
    }

    TemporaryTree tree;
    std::vector<Level> levels;
};

TEST_F(DescriptorBudgetTest, LevelsBeyondTheBudgetCloseFromTheSecondDown) {
    DescriptorBudget budget(3);
    for (int level = 0; level < 7; ++level) {
        enter(budget);
    }
    // With a budget of three the root and the two deepest levels stay open, so closing starts at
    // the second level and moves down.
    EXPECT_EQ(openLevels(), "+----++");
    EXPECT_EQ(budget.open(), 3U);
    EXPECT_EQ(budget.closedWithPending(), 0U);
    EXPECT_EQ(budget.closedBelow(), 5U);
}

TEST_F(DescriptorBudgetTest, AClosedLevelWithSubfoldersToVisitRemembersWhichFolderItWas) {
    DescriptorBudget budget(2);
    enter(budget);
    enter(budget, true);
    // Taken while the level is still open; entering the third level then closes it.
    const walk::FolderIdentity second = walk::identityOf(levels[1].folder.get());
    enter(budget);
    EXPECT_EQ(openLevels(), "+-+");
    EXPECT_EQ(budget.closedWithPending(), 1U);
    EXPECT_EQ(levels[1].identity, second);
}

TEST_F(DescriptorBudgetTest, OnlyAClosedLevelWithSubfoldersToVisitIsOpenedAgainOnTheWayUp) {
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "with subfolders to visit" : "without");
        // The fixture's stack outlives each round, so it is cleared while the budget is made
        // fresh.
        levels.clear();
        DescriptorBudget budget(2);
        bool reopen = false;
        const Level gone = enterThreeAndLeaveOne(budget, pending, reopen);
        EXPECT_EQ(reopen, pending);
        // Only the root is open after leaving, because the middle level was closed when the third
        // was entered.
        EXPECT_EQ(budget.open(), 1U);
        if (reopen) {
            WalkDescriptor parent = walk::openSubfolder(gone.folder.get(), "..");
            EXPECT_TRUE(budget.reopened(levels, levels.back(), std::move(parent)));
            EXPECT_EQ(walk::identityOf(levels.back().folder.get()), levels.back().identity);
            EXPECT_EQ(openLevels(), "++");
            EXPECT_EQ(budget.open(), 2U);
            EXPECT_EQ(budget.closedWithPending(), 0U);
        }
    }
}

TEST_F(DescriptorBudgetTest, ALevelThatCannotBeOpenedAgainStaysClosedAndIsNoLongerCounted) {
    DescriptorBudget budget(2);
    bool reopen = false;
    (void)enterThreeAndLeaveOne(budget, true, reopen);
    ASSERT_TRUE(reopen);
    // An empty descriptor stands for a failed open; the level stays closed and no longer counts as
    // pending.
    EXPECT_FALSE(budget.reopened(levels, levels.back(), WalkDescriptor()));
    EXPECT_EQ(openLevels(), "+-");
    EXPECT_EQ(budget.open(), 1U);
    EXPECT_EQ(budget.closedWithPending(), 0U);
}

} // namespace
} // namespace brimline
