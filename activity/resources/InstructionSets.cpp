/*
 * Builds, copies, compares and destroys the nodes of instruction-set trees, choosing the operation
 * from the stored kind because no call is virtual. A deep copy alternates between the copy
 * constructors, which duplicate what a node owns, and AppendCopiesOfElementsOf, which picks a
 * constructor for each child through CopyByKind. Deletion runs the other way: children go first,
 * then owned allocation records, then the node. The walks over elements also issue prefetch hints
 * for the nodes ahead, and a few queries look for required or part-done singles below a set.
 */
#include "activity/resources/InstructionSets.h"

#include <cstdio>

#include "activity/attributes/PredefinedAttributes.h"
#include "activity/plans/PrimitiveActivity.h"
#include "activity/resources/AllocationRecords.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "platform/Prefetch.h"

// _nbConst minus _nbDest is the number of sets alive, provided every constructor and the
// destructor keep counting.
int InstructionSet::_nbConst = 0;
int InstructionSet::_nbDest = 0;

// --- InstructionSet -------------------------------------------------------------------------

InstructionSet::InstructionSet()
{
    ++_nbConst;
    // Base constructors run first, so a splittable set is given classes 31, 35, 37 and 38 in turn
    // and the last call decides.
    SetMetaClass(ZA_INSTRUCTION_SET_CLASS);
    AddInstanceToClass();
    AddConstantDescriptor(new ObjectSetType());
    ElementClassId(ZA_INSTRUCTION_SET_CLASS);
    SuperSetClassId(ZA_INSTRUCTION_SET_CLASS);
}

// mSearchSlot is left out of the initialiser list on purpose of its default: the copy starts at -1
// and does not inherit the source's slot.
InstructionSet::InstructionSet(const InstructionSet& source) : Entity(source, 0) { ++_nbConst; }

InstructionSet::~InstructionSet() { ++_nbDest; }

// The object is gone on return, so callers make this their last statement.
void InstructionSet::DeleteNode() { delete this; }

void InstructionSet::DeleteInDepth()
{
    // The live table, last element first: deleting an element unlinks it
    // from every set that holds it, this one included.
    while (mNumberOfElements > 0) {
        PrefetchElementsAhead(mNumberOfElements - 1, -1);
        // The last element is looked up afresh on each pass, because the previous deletion may
        // have removed more than one entry from the table.
        InstructionSet* e = Element(mNumberOfElements - 1);
        // The cast selects the single's own version; the base version would never release the
        // allocation held in attribute 26.
        if (e->IsSingle())
            static_cast<SingleInstructionSet*>(e)->DeleteInDepth();
        else
            e->DeleteInDepth();
    }
    int kind = GetType();
    if (kind == ZA_IS_SPLITTABLE || kind == ZA_IS_UNSPLITTABLE) {
        // The conjunction's set allocation and its history are its own.
        auto* current = static_cast<InstructionSetAllocation*>(GetBasicEntityConstValue(98));
        // A local copy of the table is needed because attribute 99 is emptied before its records
        // are deleted.
        Tableau<BasicEntity*> history;
        if (Tableau<BasicEntity*>* records = GetEntityTabConstValue(99))
            history = *records;
        // Both attributes are detached first, so the set refers to no record while the records are
        // being destroyed.
        ClearEntityTabValues(99);
        SetEntityConstValue(98, nullptr);
        if (current != nullptr)
            current->DeleteInDepth();
        // The current allocation may also stand in the history; skipping it here keeps it from
        // being deleted twice.
        for (int i = 0; i < history.size(); ++i)
            if (history[i] != nullptr && history[i] != current)
                static_cast<InstructionSetAllocation*>(history[i])->DeleteInDepth();
    }
    DeleteNode();
}

void InstructionSet::PrefetchStage(int stage) const
{
    // From stage 3 on the request moves one level down: stage 4 runs stage 2 on each element,
    // which in turn runs stage 0 on the elements of those.
    switch (stage) {
    case 0:
        zk_prefetch::Lines(this, sizeof(InstructionSet));
        return;
    case 1:
        PrefetchDescriptorTables();
        // An empty set has no entry 0 whose address could be taken.
        if (mNumberOfElements > 0)
            __builtin_prefetch(&mElementTab[0]);
        return;
    case 2:
        PrefetchDescriptors();
        for (int i = 0; i < mNumberOfElements; ++i)
            Element(i)->PrefetchStage(0);
        return;
    default:
        for (int i = 0; i < mNumberOfElements; ++i)
            Element(i)->PrefetchStage(stage - 2);
        return;
    }
}

void InstructionSet::PrefetchElementsAhead(int at, int step) const
{
    for (int stage = 0; stage < kPrefetchStages; ++stage) {
        // Going up from rank 10, stage 0 goes to rank 15 and stage 4 to rank 11; going down, to
        // ranks 5 and 9. Rank 15 thus receives stages 0 to 4 in order as the walk passes ranks 10
        // to 14.
        int rank = at + step * (kPrefetchStages - stage);
        // Near either end of the table some stages have no target and are skipped.
        if (rank >= 0 && rank < mNumberOfElements)
            Element(rank)->PrefetchStage(stage);
    }
}

int InstructionSet::HasSingleRequiredAsElement() const
{
    Tableau<BasicEntity*> singles = GetDepthElementTab(ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS);
    for (int i = 0; i < singles.size(); ++i)
        if (static_cast<InstructionSet*>(singles[i])->GetType() == ZA_IS_REQUIRED_SINGLE)
            return 1;
    return 0;
}

namespace {

// Whether the activity of single s has an operation to continue: its
// achievement (151) strictly between its suspensionThreshold (103) and 1.
bool HasOperationToContinue(const BasicEntity* s)
{
    auto* activity = static_cast<Entity*>(static_cast<const SingleInstructionSet*>(s)->ActEntity());
    if (activity == nullptr)
        return false;
    auto* operation = static_cast<Entity*>(activity->GetBasicEntityValue(155));
    if (operation == nullptr)
        return false;
    float achievement = operation->GetFloatValue(151);
    // With a threshold of 0.2, an achievement of 0.5 qualifies, while 0.2 and 1.0 do not: both
    // bounds are excluded.
    return achievement < 1.0f && achievement > operation->GetFloatValue(103);
}

} // namespace

int InstructionSet::HasSingleWithOperationToContinueAsElement() const
{
    Tableau<BasicEntity*> singles = GetDepthElementTab(ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS);
    for (int i = 0; i < singles.size(); ++i)
        if (HasOperationToContinue(singles[i]))
            return 1;
    return 0;
}

bool InstructionSet::HoldsPlainSinglesOnly() const
{
    // Stays true while the one-pass reading gives the same answer as the depth walks; an empty set
    // keeps it true and is answered true.
    bool flat = true;
    bool required = false; // a single of kind 5 and class 33 or below
    for (int p = 0; flat && p < mNumberOfElements; ++p) {
        const InstructionSet* e = Element(p);
        int kind = e->GetType();
        // An element with another super-set, with elements or with components could make a depth
        // walk meet something other than this one single, so any of these forces the full walks.
        flat = IsSingleKind(kind) && e->GetNumberOfSuperSets() == 1 && e->GetNumberOfElements() == 0 &&
               e->HasComponents() == 0;
        required = required ||
                   (kind == ZA_IS_REQUIRED_SINGLE && e->IsInstanceOf(ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS));
    }
    if (!flat) {
        if (HasSingleRequiredAsElement() != 0 || HasSingleWithOperationToContinueAsElement() != 0)
            return false;
        // The depth queries look at singles only; this loop rejects a nested multiple set whose
        // singles are all plain.
        for (int p = 0; p < mNumberOfElements; ++p)
            if (!Element(p)->IsSingle())
                return false;
        return true;
    }
    if (required)
        return false;
    // The class test repeats the filter of GetDepthElementTab, so a single outside class 33 is not
    // examined for its operation.
    for (int p = 0; p < mNumberOfElements; ++p)
        if (Element(p)->IsInstanceOf(ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS) && HasOperationToContinue(Element(p)))
            return false;
    return true;
}

// The kind must agree with the object's real class, since the casts are unchecked. Kind 1 has no
// case and gives null.
InstructionSet* InstructionSet::CopyByKind(const InstructionSet* e)
{
    switch (e->GetType()) {
    case ZA_IS_DISJUNCTION:
        return new InstructionSetDisjunction(*static_cast<const InstructionSetDisjunction*>(e));
    case ZA_IS_SPLITTABLE:
        return new SplittableInstructionSet(*static_cast<const SplittableInstructionSet*>(e));
    case ZA_IS_UNSPLITTABLE:
        return new UnsplittableInstructionSet(*static_cast<const UnsplittableInstructionSet*>(e));
    case ZA_IS_SINGLE:
    // A class 33 single also goes through this constructor; its class comes with the entity copy,
    // and the subclass has no data of its own to lose.
    case ZA_IS_REQUIRED_SINGLE:
        return new SingleInstructionSet(*static_cast<const SingleInstructionSet*>(e));
    default:
        return nullptr;
    }
}

InstructionSet* InstructionSet::ReducedCopy() const
{
    // Each cast reaches the ReducedCopy that the derived class declares; without it the call would
    // come back here and recurse endlessly.
    switch (GetType()) {
    case ZA_IS_DISJUNCTION:
        return static_cast<const InstructionSetDisjunction*>(this)->ReducedCopy();
    case ZA_IS_CONJUNCTION:
        // Declared noreturn, so control does not run on into the splittable case.
        static_cast<const InstructionSetConjunction*>(this)->ReducedCopy();
    case ZA_IS_SPLITTABLE:
        return static_cast<const SplittableInstructionSet*>(this)->ReducedCopy();
    case ZA_IS_UNSPLITTABLE:
        return static_cast<const UnsplittableInstructionSet*>(this)->ReducedCopy();
    case ZA_IS_SINGLE:
    case ZA_IS_REQUIRED_SINGLE:
        return static_cast<const SingleInstructionSet*>(this)->ReducedCopy();
    default:
        return nullptr;
    }
}

void InstructionSet::AppendCopiesOfElementsOf(const InstructionSet& source)
{
    for (int i = 0; i < source.NumberOfElements(); ++i) {
        source.PrefetchElementsAhead(i, 1);
        // When the element is a multiple set, its copy constructor calls this method again, so the
        // recursion copies the whole subtree.
        InstructionSet* copy = CopyByKind(source.Element(i));
        if (copy == nullptr) {
            printf("\n!!! dans copie-constr. du ISConj %s, type d'élément non géré : %d", source.InstanceName(),
                   source.Element(i)->GetType());
            // The element is skipped after the message, leaving the copy with fewer elements than
            // the source.
            continue;
        }
        // The copy was just created and cannot already be an element, so the search for duplicates
        // is spared.
        AddElementNoCheckIfNew(copy);
    }
}

// --- singles ----------------------------------------------------------------------------------

SingleInstructionSet::SingleInstructionSet()
{
    SetMetaClass(ZA_SINGLE_INSTRUCTION_SET_CLASS);
    AddInstanceToClass();
    AddConstantDescriptor(new PrimitiveActivityAttribute());
    AddConstantDescriptor(new AllocationAttribute());
    AddConstantDescriptor(new ResourceExclusionListAttribute());
    AddVariableDescriptor(new IsAllocated());
    AddVariableDescriptor(new Situation());
}

SingleInstructionSet::SingleInstructionSet(const SingleInstructionSet& source) : InstructionSet(source)
{
    // A new allocation of the copy's own whose five sets hold the same
    // entities as the source's (the entities are shared, never copied).
    auto* allocation = static_cast<InstructionAllocation*>(source.GetBasicEntityConstValue(26));
    InstructionAllocation* copy = nullptr;
    if (allocation != nullptr) {
        copy = ZA_NewInstructionAllocation();
        for (int c : {53, 55, 56, 57, 54}) {
            BasicEntity* from = allocation->Set(c);
            // An absent source set is passed over, leaving the copy's corresponding set as it was
            // made.
            for (int i = 0; from != nullptr && i < from->GetNumberOfElements(); ++i)
                copy->Set(c)->AddElement(from->GetElement(i));
        }
    }
    // Replaces the reference to the source's allocation that came with the copied attributes;
    // otherwise both singles would delete the same object. Null is stored when the source has
    // none.
    SetEntityConstValue(26, copy);
}

void SingleInstructionSet::SetAct(PrimitiveActivity* a) { SetEntityConstValue(81, a); }

PrimitiveActivity* SingleInstructionSet::GetAct() const
{
    return static_cast<PrimitiveActivity*>(GetBasicEntityConstValue(81));
}

void SingleInstructionSet::DeleteInDepth()
{
    if (auto* allocation = static_cast<InstructionAllocation*>(GetBasicEntityConstValue(26))) {
        // The attribute is cleared before the deletion, so the single never refers to a destroyed
        // allocation. The activity in 81 is left alone, as it is not owned.
        SetEntityConstValue(26, nullptr);
        allocation->DeleteInDepth();
    }
    DeleteNode();
}

BasicEntity* SingleInstructionSet::GetAllocatedOperation() const
{
    auto* allocation = static_cast<InstructionAllocation*>(GetBasicEntityConstValue(26));
    BasicEntity* operations = allocation == nullptr ? nullptr : allocation->Set(57);
    // Null covers three cases: no allocation, no operation set, and an empty operation set.
    return operations == nullptr || operations->GetNumberOfElements() == 0 ? nullptr : operations->GetElement(0);
}

SinglePrimitiveInstructionSet::SinglePrimitiveInstructionSet()
{
    SetMetaClass(ZA_SINGLE_PRIMITIVE_INSTRUCTION_SET_CLASS);
    AddInstanceToClass();
    SetType(ZA_IS_SINGLE);
}

SingleInstructionSet* ALQ_CopySingleInstructionSet(SingleInstructionSet& s) { return new SingleInstructionSet(s); }

SingleInstructionSet* ALQ_CopySingleInstructionSet2(SingleInstructionSet& s) { return new SingleInstructionSet(s); }

// --- multiple sets ----------------------------------------------------------------------------

MultipleInstructionSet::MultipleInstructionSet()
{
    SetMetaClass(ZA_MULTIPLE_INSTRUCTION_SET_CLASS);
    AddInstanceToClass();
}

bool MultipleInstructionSet::operator==(const MultipleInstructionSet& other) const
{
    int n = NumberOfElements();
    if (n != other.NumberOfElements())
        return false;
    // Order counts: singles of activities a, b do not equal singles of b, a.
    for (int i = 0; i < n; ++i) {
        const InstructionSet* mine = Element(i);
        const InstructionSet* theirs = other.Element(i);
        if (theirs->IsSingle()) {
            // A kind 4 and a kind 5 single of the same activity count as different.
            if (!mine->IsSingle() || mine->GetType() != theirs->GetType() ||
                static_cast<const SingleInstructionSet*>(mine)->ActEntity() !=
                    static_cast<const SingleInstructionSet*>(theirs)->ActEntity())
                return false;
        } else if (!(*static_cast<const MultipleInstructionSet*>(theirs) ==
                     *static_cast<const MultipleInstructionSet*>(mine))) {
            return false;
        }
    }
    // Also reached when both sets are empty, which makes them equal.
    return true;
}

InstructionSetDisjunction::InstructionSetDisjunction()
{
    SetMetaClass(ZA_DISJUNCTION_CLASS);
    AddInstanceToClass();
    SetType(ZA_IS_DISJUNCTION);
}

InstructionSetDisjunction::InstructionSetDisjunction(const InstructionSetDisjunction& source)
    : MultipleInstructionSet(source)
{
    AppendCopiesOfElementsOf(source);
}

InstructionSetConjunction::InstructionSetConjunction()
{
    SetMetaClass(ZA_CONJUNCTION_CLASS);
    AddInstanceToClass();
    // Provisional for the derived classes: their constructors run afterwards and set kind 2 or 3.
    SetType(ZA_IS_CONJUNCTION);
    AddConstantDescriptor(new ArbAttribute());
    AddConstantDescriptor(new SetAllocationAttribute());
    AddConstantDescriptor(new SetAllocationsAttribute());
    AddConstantDescriptor(new GlobalTargetValue());
    AddConstantDescriptor(new GlobalAntiTargetValue());
    AddVariableDescriptor(new AnonymousFloatAttribute());
    AddVariableDescriptor(new AnonymousIntAttribute());
    AddVariableDescriptor(new AnonymousDoubleAttribute());
    AddVariableDescriptor(new IsAllocated());
    AddVariableDescriptor(new InstructionSetConsistency());
    AddVariableDescriptor(new InstructionSetMaximality());
}

InstructionSetConjunction::InstructionSetConjunction(const InstructionSetConjunction& source)
    : MultipleInstructionSet(source)
{
    // Copies of the set allocation and of each record of the history, the
    // copy's own.
    auto* current = static_cast<InstructionSetAllocation*>(source.GetBasicEntityConstValue(98));
    // The copied attribute still names the source's record; a record of its own lets each set
    // delete its allocation independently.
    SetEntityConstValue(98, current == nullptr ? nullptr : new InstructionSetAllocation(*current));
    // Emptied first, or the new records would be appended after references to the source's. Null
    // entries are dropped, so the copied history can be shorter.
    ClearEntityTabValues(99);
    if (Tableau<BasicEntity*>* history = source.GetEntityTabConstValue(99))
        for (int i = 0; i < history->size(); ++i)
            if ((*history)[i] != nullptr)
                AddEntityValueElement(
                    99, new InstructionSetAllocation(*static_cast<InstructionSetAllocation*>((*history)[i])));
    // Nested conjunctions among the elements duplicate their own allocation and history in the
    // same way through their copy constructors.
    AppendCopiesOfElementsOf(source);
}

SplittableInstructionSet::SplittableInstructionSet()
{
    SetMetaClass(ZA_SPLITTABLE_CLASS);
    AddInstanceToClass();
    SetType(ZA_IS_SPLITTABLE);
}

UnsplittableInstructionSet::UnsplittableInstructionSet()
{
    SetMetaClass(ZA_UNSPLITTABLE_CLASS);
    AddInstanceToClass();
    SetType(ZA_IS_UNSPLITTABLE);
}
