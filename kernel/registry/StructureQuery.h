#ifndef ZK_STRUCTURE_QUERY_H
#define ZK_STRUCTURE_QUERY_H

// StructureWalk: what the depth queries (StructureQuery.cpp) and the printed
// views (EntityDisplay.cpp) of BasicEntity share to walk a structure.
//
// The structure operations do not forbid an entity from being, through its
// components and elements, part of itself. A walk that followed such a cycle
// would never end, so every depth walk keeps the path of the entities it is
// inside (from the outermost to the innermost) and does not enter an entity
// that is already on it. On a structure without cycles the path changes no
// result: the walks that keep duplicates still list an entity reached along
// two paths twice.

#include <algorithm>
#include <vector>

#include "kernel/registry/BasicEntity.h"

class StructureWalk {
public:
    // Read access to the structure fields, which the entity keeps protected.
    static const Tableau<BasicEntity*>& Elements(const BasicEntity* e) { return e->mElementTab; }
    static const Tableau<BasicEntity*>& SuperSets(const BasicEntity* e) { return e->mSuperSetTab; }
    static const Tableau<BasicEntity*>& Slots(const BasicEntity* e) { return e->mComponentTab; }
    static const Tableau<int>& SlotClasses(const BasicEntity* e) { return e->mComponentClassIdTab; }

    // The entities a depth walk is inside. Structures are shallow, so a
    // linear search of the path is cheaper than any index.
    class Path {
    public:
        bool Holds(const BasicEntity* e) const
        {
            return std::find(mEntities.begin(), mEntities.end(), e) != mEntities.end();
        }
        void Enter(const BasicEntity* e) { mEntities.push_back(e); }
        void Leave() { mEntities.pop_back(); }

    private:
        std::vector<const BasicEntity*> mEntities; // outermost first
    };
};

#endif
