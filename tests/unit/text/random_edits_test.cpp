/*
 * Compares two structures with simpler counterparts over long runs of random operations: the
 * document with a model of its text, and the fragment map with a vector of nodes in order. The
 * generators have fixed seeds, so a failing run can be repeated exactly.
 */
#include "text/code_document.h"
#include "unit/text/document_model.h"

#include <gmock/gmock.h>

#include <numeric>
#include <random>

TEST(RandomEdits, AgreeWithAPlainString)
{
    for (unsigned seed = 0; seed < 40; ++seed) {
        // Names the seed in a failure message, which is enough to replay the run.
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const ComPtr<KZybCodeDocument> document = nubo::KComObject<KZybCodeDocument>::Create();
        document->Init(nullptr);
        // The bound must be above zero, as it is the divisor. The model is declared after the
        // document it refers to and so is destroyed before it.
        DocumentModel model([&](int bound) { return static_cast<int>(random() % bound); }, *document);
        for (int step = 0; step < 600; ++step)
            model.step();
        model.undoAndRedoEverything();
    }
}

// Trees much deeper than the edits above reach.
TEST(FragmentMap, AgreesWithAVector)
{
    std::mt19937 random(1);
    KFragmentMap<int, 2> map;
    // Holds the nodes in order, while the map's own value for a node repeats its size, so that
    // positions can be added up without asking the map.
    std::vector<int> nodes;
    int typedInto = 0;
    for (int step = 0; step < 20'000; ++step) {
        // An index equal to the size means the end. With no nodes left this is the sole outcome,
        // so the vector is never indexed while empty.
        const int index = static_cast<int>(random() % (nodes.size() + 1));
        const bool atEnd = index == static_cast<int>(nodes.size());
        // Two rounds of 6,000 growing and 4,000 shrinking steps. Away from the end, a growing step
        // inserts with a chance of 2/3 * 3/4 = 1/2 and erases with 1/6, which makes about 2,000
        // nodes; shrinking swaps the two chances.
        const bool growing = step % 10'000 < 6'000;
        if (!atEnd && random() % 3 == 0) {
            // As typing does: find a node by its end and resize it, often the same one again. Or resize one
            // that was not looked for, which moves those after it.
            const bool typing = random() % 2 == 0;
            const int node = typing && map.contains(typedInto) ? typedInto : nodes[index];
            if (typing) {
                // Sizes run from 1 to 9, so a node always has a last position to be found by.
                ASSERT_EQ(map.findNode(map.position(node) + map[node] - 1), node);
            }
            map[node] = 1 + static_cast<int>(random() % 9);
            map.setSize(node, map[node]);
            if (typing) {
                // The node typed into last may lie behind the one just resized. A map that
                // remembered its position from the last lookup would now answer with the old one.
                typedInto = node;
            } else if (map.contains(typedInto)) {
                const auto typed = std::find(nodes.begin(), nodes.end(), typedInto);
                const auto sum = [&](int start, int each) { return start + map[each]; };
                ASSERT_EQ(map.position(typedInto), std::accumulate(nodes.begin(), typed, 0, sum));
            }
        } else if (atEnd || random() % 4 < (growing ? 3 : 1)) {
            const int size = 1 + static_cast<int>(random() % 9);
            const int node = map.insert_single(atEnd ? map.length() : map.position(nodes[index]), size);
            map[node] = size;
            nodes.insert(nodes.begin() + index, node);
        } else {
            // Erasing answers the node before the erased one, or 0 if it was the first.
            ASSERT_EQ(map.erase_single(nodes[index]), index > 0 ? nodes[index - 1] : 0);
            ASSERT_FALSE(map.contains(nodes[index]));
            nodes.erase(nodes.begin() + index);
        }
        // The full walk visits all the nodes, so it is made at 40 of the 20,000 steps.
        if (step % 500 != 0)
            continue;

        int position = 0;
        int node = map.first();
        for (int number = 0; number < map.nodeCount(); ++number, node = map.next(node)) {
            ASSERT_EQ(node, nodes[number]);
            ASSERT_EQ(map.position(node), position);
            // With field 1 the map is searched by the number of a node instead of a text position.
            ASSERT_EQ(map.findNode(number, 1), node);
            position += map[node];
            ASSERT_EQ(map.findNode(position - 1), node);
        }
        ASSERT_EQ(node, 0);
        ASSERT_EQ(map.length(), position);
    }
}
