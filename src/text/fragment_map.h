#pragma once

#include "text/chunked_array.h"

#include <algorithm>
#include <array>
#include <utility>

// A sequence of nodes, each with `kFields` sizes, that finds a node by a sum of sizes, and the reverse, in
// logarithmic time. It is an AVL tree whose nodes lie in arrays that grow by chunks. A node keeps its index
// for life; index 0 means none.
//
// Typing finds the same piece and the same line again and again, and grows them. So the map keeps a finger
// on the node last found by its first size: where it starts, and the nodes above it whose left subtree holds
// it. The finger answers the next search for that node at once, and takes its growth to the sums above
// without a walk up the tree. A change of the tree's shape, or of a first size elsewhere, lifts it.
template <class Data, int kFields>
class KFragmentMap
{
public:
    struct Place
    {
        int node = 0;
        int start = 0;
    };

    KFragmentMap() { clear(); }

    void clear()
    {
        m_finger.node = 0;
        m_nodes.clear();
        m_nodes.emplace_back();
        m_data.clear();
        m_data.emplace_back();
        m_header = {};
        m_totals = {};
    }

    int nodeCount() const { return m_header.nodeCount; }
    int length(int field = 0) const { return m_totals[field]; }
    bool contains(int node) const
    {
        return node > 0 && node < static_cast<int>(m_nodes.size()) && m_nodes[node].height > 0;
    }

    // References last until a node is added, which may move the others.
    Data& operator[](int node) { return m_data[node]; }
    const Data& operator[](int node) const { return m_data[node]; }
    int size(int node, int field = 0) const { return m_nodes[node].size[field]; }

    // The node whose range holds `key`, and where that range starts.
    Place locate(int key, int field = 0) const
    {
        if (field != 0)
            return walkDown(key, field);
        if (m_finger.node != 0 && key >= m_finger.start && key < m_finger.start + size(m_finger.node))
            return {m_finger.node, m_finger.start};
        return walkDown(key, 0);
    }
    int findNode(int key, int field = 0) const { return locate(key, field).node; }

    int position(int node, int field = 0) const
    {
        if (field == 0 && node == m_finger.node && node != 0)
            return m_finger.start;
        int sum = m_nodes[node].leftSum[field];
        for (int above = m_nodes[node].parent; above != 0;) {
            const Node& at = m_nodes[above];
            if (at.child[Right] == node)
                sum += at.leftSum[field] + at.size[field];
            node = std::exchange(above, at.parent);
        }
        return sum;
    }

    int first() const { return outermost(m_header.root, Left); }
    int last() const { return outermost(m_header.root, Right); }
    int next(int node) const { return neighbour(node, Right); }
    int previous(int node) const { return node == 0 ? last() : neighbour(node, Left); }

    void setSize(int node, int size, int field = 0)
    {
        Node& resized = m_nodes[node];
        const int growth = size - resized.size[field];
        resized.size[field] = size;
        m_totals[field] += growth;
        if (node == m_finger.node) {
            for (int turn = 0; turn < m_finger.leftTurnCount; ++turn)
                m_nodes[m_finger.leftTurns[turn]].leftSum[field] += growth;
            return;
        }
        if (field == 0)
            m_finger.node = 0;
        for (int above = resized.parent; above != 0;) {
            Node& at = m_nodes[above];
            if (at.child[Left] == node)
                at.leftSum[field] += growth;
            node = std::exchange(above, at.parent);
        }
    }

    // Adds a node with default data at `key`, a boundary between nodes. Its further sizes are 1.
    int insert_single(int key, int size)
    {
        const int follower = findNode(key);
        m_finger.node = 0;
        const bool becomesLeftChild = follower != 0 && m_nodes[follower].child[Left] == 0;
        const int parent = becomesLeftChild ? follower : previous(follower);

        const int node = allocate();
        link(parent, becomesLeftChild ? Left : Right, node);
        Sizes sizes;
        sizes.fill(1);
        sizes[0] = size;
        setSizes(node, sizes);
        rebalanceUpFrom(parent);
        return node;
    }

    // Answers the node that preceded it.
    int erase_single(int node)
    {
        m_finger.node = 0;
        const int preceding = neighbour(node, Left);
        if (m_nodes[node].child[Left] == 0 || m_nodes[node].child[Right] == 0) {
            rebalanceUpFrom(unlink(node));
        } else {
            // The preceding node has no right child, so it comes out easily, and takes this one's place.
            const Sizes sizes = m_nodes[preceding].size;
            const int shortened = unlink(preceding);
            replace(node, preceding);
            setSizes(preceding, sizes);
            rebalanceUpFrom(shortened == node ? preceding : shortened);
        }
        release(node);
        return preceding;
    }

private:
    enum Side { Left, Right };
    using Sizes = std::array<int, kFields>;
    static constexpr int kMaxHeight = 64; // of an AVL tree that has fewer than 2^32 nodes, with room

    struct Finger
    {
        int node = 0; // none
        int start = 0;
        int leftTurnCount = 0;
        std::array<int, kMaxHeight> leftTurns; // the nodes above whose left subtree holds it
    };

    struct KFragmentMapHeader
    {
        int root = 0;
        int freeList = 0; // chained through `parent`, the most recently freed first
        int nodeCount = 0;
    };

    struct Node
    {
        int parent = 0;
        std::array<int, 2> child{};
        int height = 0; // 0: free
        Sizes size{};
        Sizes leftSum{};
    };

    // A search by the first size leaves the finger on what it finds.
    Place walkDown(int key, int field) const
    {
        if (field == 0)
            m_finger.node = 0;
        int start = 0;
        int leftTurns = 0;
        for (int node = m_header.root; node != 0;) {
            const Node& at = m_nodes[node];
            const int nodeStart = start + at.leftSum[field];
            if (key < nodeStart) {
                if (field == 0)
                    m_finger.leftTurns[leftTurns++] = node;
                node = at.child[Left];
            } else if (key < nodeStart + at.size[field]) {
                if (field == 0) {
                    m_finger.node = node;
                    m_finger.start = nodeStart;
                    m_finger.leftTurnCount = leftTurns;
                }
                return {node, nodeStart};
            } else {
                start = nodeStart + at.size[field];
                node = at.child[Right];
            }
        }
        return {0, start};
    }

    static Side opposite(Side side) { return side == Left ? Right : Left; }
    Side sideOf(int node) const { return m_nodes[m_nodes[node].parent].child[Left] == node ? Left : Right; }
    int heightOf(int node, Side side) const { return m_nodes[m_nodes[node].child[side]].height; }

    int outermost(int node, Side side) const
    {
        for (int child = m_nodes[node].child[side]; child != 0; child = m_nodes[child].child[side])
            node = child;
        return node;
    }

    int neighbour(int node, Side side) const
    {
        if (const int child = m_nodes[node].child[side])
            return outermost(child, opposite(side));
        for (int above = m_nodes[node].parent; above != 0; above = m_nodes[above].parent) {
            if (m_nodes[above].child[side] != node)
                return above;
            node = above;
        }
        return 0;
    }

    int allocate()
    {
        int node = m_header.freeList;
        if (node != 0) {
            m_header.freeList = m_nodes[node].parent;
        } else {
            node = static_cast<int>(m_nodes.size());
            m_nodes.emplace_back();
            m_data.emplace_back();
        }
        m_nodes[node] = {.height = 1};
        ++m_header.nodeCount;
        return node;
    }

    void release(int node)
    {
        m_nodes[node] = {.parent = m_header.freeList};
        m_data[node] = {};
        m_header.freeList = node;
        --m_header.nodeCount;
    }

    void setSizes(int node, const Sizes& sizes)
    {
        for (int field = 0; field < kFields; ++field)
            setSize(node, sizes[field], field);
    }

    void link(int parent, Side side, int child)
    {
        (parent != 0 ? m_nodes[parent].child[side] : m_header.root) = child;
        if (child != 0)
            m_nodes[child].parent = parent;
    }

    // Takes out a node that has at most one child. Answers its parent.
    int unlink(int node)
    {
        setSizes(node, {});
        const Node& leaving = m_nodes[node];
        link(leaving.parent, sideOf(node), leaving.child[leaving.child[Left] != 0 ? Left : Right]);
        return leaving.parent;
    }

    // `heir` takes the place of `node`, and its sizes.
    void replace(int node, int heir)
    {
        const Node& leaving = m_nodes[node];
        m_nodes[heir] = leaving;
        link(leaving.parent, sideOf(node), heir);
        link(heir, Left, leaving.child[Left]);
        link(heir, Right, leaving.child[Right]);
    }

    void updateHeight(int node)
    {
        m_nodes[node].height = 1 + std::max(heightOf(node, Left), heightOf(node, Right));
    }

    // Lifts the child on `side` above `node`, and answers it.
    int rotate(int node, Side side)
    {
        const int lifted = m_nodes[node].child[side];
        link(m_nodes[node].parent, sideOf(node), lifted);
        link(node, side, m_nodes[lifted].child[opposite(side)]);
        link(lifted, opposite(side), node);

        Node& lower = m_nodes[node];
        Node& upper = m_nodes[lifted];
        for (int field = 0; field < kFields; ++field) {
            if (side == Right)
                upper.leftSum[field] += lower.leftSum[field] + lower.size[field];
            else
                lower.leftSum[field] -= upper.leftSum[field] + upper.size[field];
        }
        updateHeight(node);
        updateHeight(lifted);
        return lifted;
    }

    void rebalanceUpFrom(int node)
    {
        while (node != 0) {
            const int oldHeight = m_nodes[node].height;
            const Side tall = heightOf(node, Left) > heightOf(node, Right) ? Left : Right;
            if (heightOf(node, tall) - heightOf(node, opposite(tall)) > 1) {
                const int child = m_nodes[node].child[tall];
                if (heightOf(child, opposite(tall)) > heightOf(child, tall))
                    rotate(child, opposite(tall));
                node = rotate(node, tall);
            } else {
                updateHeight(node);
            }
            if (m_nodes[node].height == oldHeight)
                return;
            node = m_nodes[node].parent;
        }
    }

    // Apart, so that a search touches few cache lines. Element 0 of each stays blank.
    ChunkedArray<Node> m_nodes;
    ChunkedArray<Data> m_data;
    KFragmentMapHeader m_header;
    Sizes m_totals{};
    mutable Finger m_finger;
};
