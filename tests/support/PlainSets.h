#ifndef ZK_TEST_PLAIN_SETS_H
#define ZK_TEST_PLAIN_SETS_H

// Candidate sets as the tests hand them to the allocation records and the
// conditions: plain entities (elements of class 2) whose elements are forced
// in. No instance table lists them, so the holder deletes them: at Clear,
// which a fixture calls where its teardown needs them gone, or with itself.

#include <initializer_list>
#include <vector>

#include "kernel/attributes/Entity.h"
#include "kernel/registry/Teardown.h"

namespace zk_test {

class PlainSets {
public:
    PlainSets() = default;
    PlainSets(const PlainSets&) = delete;
    PlainSets& operator=(const PlainSets&) = delete;
    ~PlainSets() { Clear(); }

    // A new set holding the elements, in order; the holder's.
    Entity* Make(std::initializer_list<BasicEntity*> elements)
    {
        auto* x = new Entity();
        x->ElementClassId(2);
        for (BasicEntity* e : elements)
            x->ForceElement(e);
        mSets.push_back(x);
        return x;
    }

    // Deletes every set made so far.
    void Clear()
    {
        for (Entity* x : mSets)
            DeleteEntity(x);
        mSets.clear();
    }

private:
    std::vector<Entity*> mSets;
};

} // namespace zk_test

#endif
