#ifndef ZA_DECISION_STRUCTURE_H
#define ZA_DECISION_STRUCTURE_H

// The decision structure: the tree of entities that the decision cycle
// walks.
//
//   ProductionSystem (166) -> components Manager (163), OperatingSystem
//     (164), ControlledSystem (165), in this order;
//   Manager -> component Strategy (171) -> component
//     ActivitiesResourcesBlockSet (172) -> elements: the blocks (173);
//   block -> component 11 (its plan, any activity) and component 49 (its
//     ResourcePoolConjunction), in this order; attachedEntity (30) names
//     the block in the allocation log;
//   OperatingSystem -> component 48 (the ResourcePoolDisjunction) and its
//     resourceConstraintList (88), the inconsistency conditions.
//
// The classes carry no behaviour beyond construction, a few navigation
// helpers and the filtering of the condition list; their data are
// attributes by fixed id and the kernel's component and element slots.
// Each constructor sets its class, registers the instance, declares its
// structure, then adds its attributes and methods. No destructor of their
// own (the kernel's entity destructor serves); copies are the kernel's
// entity copies. Layout: Entity's.
//
// The model methods 145 and 147 (manager) and 146 and 148 (block) have no
// body until the model assigns one; the decision cycle falls back when they
// have none.

#include "kernel/attributes/Entity.h"

class ActivitiesResourcesBlock;
class InstructionSet;
class InstructionSetConjunction;
class InstructionSetDisjunction;

enum ZA_DecisionClass : int {
    ZA_POPULATION = 143,
    ZA_SYSTEM = 161,
    ZA_SET_SYSTEM = 162,
    ZA_MANAGER = 163,
    ZA_OPERATING_SYSTEM = 164,
    ZA_CONTROLLED_SYSTEM = 165,
    ZA_PRODUCTION_SYSTEM = 166,
    ZA_STRATEGY = 171,
    ZA_BLOCK_SET = 172,
    ZA_BLOCK = 173
};

enum ZA_DecisionAttribute : int {
    ZA_TARGET_WEIGHT = 104,
    ZA_ANTI_TARGET_WEIGHT = 28,
    ZA_ACTIVITY_SET_DEFAULT_UTILITY = 24,
    ZA_ACTIVITY_SET_SATISFACTION_THRESHOLD = 25,
    ZA_ATTACHED_ENTITY = 30,
    ZA_RESOURCE_CONSTRAINT_LIST = 88,
    ZA_MEMORY_SCOPE = 196,
    ZA_PREDICTION_SCOPE = 219
};

// The model's methods of the choice: the manager's and the block's
// selectors of the best alternative, their sort methods of the singles.
enum ZA_DecisionMethod : int {
    ZA_BEST_ACTIVITY_SET_SELECTOR = 145,
    ZA_LOCAL_BEST_ACTIVITY_SET_SELECTOR = 146,
    ZA_CANDIDATE_ACTIVITY_SET_SORT_METHOD = 147,
    ZA_LOCAL_CANDIDATE_ACTIVITY_SET_SORT_METHOD = 148
};

// 161: may be held by sets of class 162.
class System : public Entity {
public:
    System();
    System(System const& source) : Entity(source) {}
};

// 163: component 171; memoryScope (196, 0), predictionScope (219, 1);
// methods 145 and 147.
class Manager : public System {
public:
    Manager();
    Manager(Manager const& source) : System(source) {}
    // The production system (super entity); its components 164 and 165.
    BasicEntity* GetPS() const { return GetSuperEntity(); }
    BasicEntity* GetOS() const;
    BasicEntity* GetCS() const;
};

// 164: component 48; resourceConstraintList (88), empty.
class OperatingSystem : public System {
public:
    OperatingSystem();
    OperatingSystem(OperatingSystem const& source) : System(source) {}
    // New tables (the caller's) of the entries of resourceConstraintList
    // that are activity conditions (134), sharing conditions (133) or
    // commitments (135), in list order; empty, never null.
    Tableau<BasicEntity*>* GetAICList();
    Tableau<BasicEntity*>* GetRSVCList();
    Tableau<BasicEntity*>* GetARICList();
    // The entries of resourceConstraintList that are instances of c, read
    // in place and in list order: f(entry) for each until f returns true;
    // whether one did. For the readings of a candidate's admission, which
    // run tens of thousands of times a decision and need no table.
    template <class F>
    bool AnyConditionOfClass(int c, F f) const
    {
        Tableau<BasicEntity*>* all = GetEntityTabConstValue(ZA_RESOURCE_CONSTRAINT_LIST);
        for (int i = 0; all != nullptr && i < all->size(); ++i)
            if ((*all)[i]->IsInstanceOf(c) && f((*all)[i]))
                return true;
        return false;
    }
    bool HoldsConditionOfClass(int c) const
    {
        return AnyConditionOfClass(c, [](BasicEntity*) { return true; });
    }

    // --- choosing an alternative (AlternativeSelection.cpp) --------------------------
    // A new disjunction of new alternatives: the copies of what can still
    // run, only the alternatives continuing a started operation when one
    // does; the input is left as it is.
    InstructionSetDisjunction* PruneInconsistentSets(InstructionSetDisjunction* alternatives);
    // A new disjunction of the consistent allocated alternatives that each
    // alternative of the pruned, ordered disjunction grows into, developed
    // alone from the last to the first, the dominated ones dropped.
    InstructionSetDisjunction* SetAllFeasibleAlternatives(ActivitiesResourcesBlock* block,
                                                          InstructionSet* alternatives);
    // A new disjunction of the alternatives (shared) whose operations hold
    // the strongest priority (smallest degree).
    InstructionSetDisjunction* SelectAlternativesOnMaxOperationPriority(InstructionSetDisjunction* alternatives);
    // The chosen alternative, its allocations installed on its open
    // activities; a new empty unsplittable set when the criteria reject
    // every one; what a model selector answers (null included).
    InstructionSetConjunction* SelectBestAlternative(ActivitiesResourcesBlock* block,
                                                     InstructionSetDisjunction* consistent);
};

// 165: attachedEntity (30), null.
class ControlledSystem : public System {
public:
    ControlledSystem();
    ControlledSystem(ControlledSystem const& source) : System(source) {}
};

// 166: components 163, 164, 165.
class ProductionSystem : public System {
public:
    ProductionSystem();
    ProductionSystem(ProductionSystem const& source) : System(source) {}
};

// 171: component 172; targetWeight (104), antiTargetWeight (28),
// activitySetDefaultUtility (24), activitySetSatisfactionThreshold (25),
// all 0.0.
class Strategy : public Entity {
public:
    Strategy();
    Strategy(Strategy const& source) : Entity(source) {}
    // The controlled system of its manager (super entity).
    BasicEntity* GetCS() const;
    // Under "-M" "\n-Destruction profonde de la stratégie <address> (avec
    // ses éléments)"; deletes its block set in depth (blocks, plans and
    // pools with it), then itself.
    void DeleteInDepth();
};

// 172: elements 173.
class ActivitiesResourcesBlockSet : public Entity {
public:
    ActivitiesResourcesBlockSet();
    ActivitiesResourcesBlockSet(ActivitiesResourcesBlockSet const& source) : Entity(source) {}
};

// 173: may be held by 172; components 11 and 49; attachedEntity (30);
// methods 146 and 148. Under "-M" "\n+Construction du bloc
// activités-ressource " and its address.
class ActivitiesResourcesBlock : public Entity {
public:
    ActivitiesResourcesBlock();
    ActivitiesResourcesBlock(ActivitiesResourcesBlock const& source) : Entity(source) {}
    // The plan (component 11) and the pool (component 49), or null.
    BasicEntity* Plan() const { return GetBasicComponent(11, 0); }
    BasicEntity* Pool() const { return GetBasicComponent(49, 0); }
};

// 143: no attribute. Under "-M" "\n+Construction de la Population " and its
// address.
class Population : public Entity {
public:
    Population();
    Population(Population const& source) : Entity(source) {}
};

// The operating system of the production system above activity's plan
// (root, block, block set, strategy, manager, production system, component
// 164); null where the chain breaks.
OperatingSystem* ZA_OperatingSystemOf(BasicEntity* activity);

#endif
