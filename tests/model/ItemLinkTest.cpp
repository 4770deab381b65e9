#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/ItemLink.h"
#include "model/Node.h"
#include "model/ShallowNode.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Links name items from the pool (by offset), on the stack (by slot) and null,
// and give back the very pointer they were given, as the item's base and as
// the derived class.
TEST(ItemLink, GivesBackEveryPointerItWasGiven) {
    auto pooled = std::make_unique<ShallowNode>(1, 10, 20, 30, 0.05, 0, 0, 0);
    Node onStack(2, 1, 2, 3);
    std::vector<std::unique_ptr<Node>> many;
    for (int i = 0; i < 1000; ++i) many.push_back(std::make_unique<Node>(i, i, 0, 0));

    for (Node* n : {static_cast<Node*>(pooled.get()), &onStack, static_cast<Node*>(nullptr)}) {
        Link<Node> node(n);
        Link<Item> item(n);
        EXPECT_EQ(node.get(), n);
        EXPECT_EQ(static_cast<Node*>(item), n);  // Item sits after the vtable pointer
        EXPECT_EQ(n == nullptr, item == nullptr);
    }
    Link<Node> shallow(pooled.get());
    EXPECT_EQ(static_cast<ShallowNode*>(shallow)->roughness, 0.05);
    for (const auto& n : many) EXPECT_EQ(Link<Node>(n.get())->number, n->number);

    // A triangle over stack nodes, as tests and probes make them.
    Node a(1, 0, 0, 0), b(2, 1, 0, 0), c(3, 0, 1, 0);
    const Triangle t(1, &a, &b, &c);
    EXPECT_EQ(t.nodes[0], &a);
    EXPECT_EQ(t.nodes[2]->y, 1.0);
    EXPECT_GT(t.qualityIndex(), 0.0);
}

#ifndef VORN_PLAIN_HEAP
TEST(ItemLink, TakesFourBytes) {
    EXPECT_EQ(sizeof(Link<Node>), 4u);
    EXPECT_EQ(sizeof(Link<Element>), 4u);
}
#endif

}  // namespace
}  // namespace vorn
