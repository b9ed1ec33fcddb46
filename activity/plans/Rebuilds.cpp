// The rebuild of the plan's instruction-set disjunctions before an
// instruction list is made: each relation replaces its disjunction (55) by
// one derived from its open sons' disjunctions, bottom-up along the path of
// changed nodes.
//
// A son counts only when it is open (OPEN or IN_COURSE) and its disjunction
// has at least one alternative; counted sons are taken in son order. The
// relations own what they build: the working sets and the former
// disjunction are deleted in depth, the sons' disjunctions are read and
// copied, never shared.

#include <cstdio>

#include "activity/plans/NonPrimitiveActivity.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The son's disjunction when the son counts in a rebuild, else null.
InstructionSetDisjunction* CountedDisjunction(Activity* son)
{
    if (!son->IsOpen())
        return nullptr;
    auto* d = static_cast<InstructionSetDisjunction*>(son->Disjunction());
    return d != nullptr && d->NumberOfElements() > 0 ? d : nullptr;
}

} // namespace

void Activity::ResetDisjunctionInDepth()
{
    if (IsPrimitive()) {
        printf("\n!!! cas inattendu : appel ResetDisjunctionInDepth sur l'activité primitive %x\n", Low32(this));
        EndRun();
    }
    // The changed relations below first, in son order; a son whose flag is
    // 0 is left as it is, whatever changed deeper.
    for (int i = 0; i < NumberOfSons(); ++i) {
        Activity* son = Son(i);
        if (son->IsPrimitive() || son->GetIntConstValue(ZA_HAS_SITUATION_CHANGED) != 1)
            continue;
        son->ResetDisjunctionInDepth();
        son->SetIntConstValue(ZA_HAS_SITUATION_CHANGED, 0);
    }
    auto* self = static_cast<NonPrimitiveActivity*>(this);
    switch (Type()) {
    case ZA_ACTIVITY_BEFORE:
    case ZA_ACTIVITY_MEETING:
    case ZA_ACTIVITY_BEFORE_ANY:
    case ZA_ACTIVITY_MEETING_ANY:
    case ZA_ACTIVITY_DISJUNCTION:
        self->ResetSumDisjunction();
        break;
    case ZA_ACTIVITY_OVERLAPPING:
    case ZA_ACTIVITY_INCLUSION:
    case ZA_ACTIVITY_EQUALITY:
    case ZA_ACTIVITY_COSTARTING:
    case ZA_ACTIVITY_COENDING:
    case ZA_ACTIVITY_CONJUNCTION:
        self->ResetProductDisjunction();
        break;
    case ZA_ACTIVITY_ITERATION:
    case ZA_ACTIVITY_OPTIONAL:
    case ZA_ACTIVITY_REQUIRED:
        self->ResetUnaryDisjunction();
        break;
    default:
        printf("\n!!! Dans'%s'->ResetDisjunctionInDepth(), cas inattendu : type = %d\n", InstanceName(), Type());
        EndRun();
    }
}

void NonPrimitiveActivity::ResetSumDisjunction()
{
    auto* working = new InstructionSetDisjunction();
    for (int i = 0; i < NumberOfSons(); ++i)
        if (InstructionSetDisjunction* d = CountedDisjunction(Son(i)))
            working->SumCopyEqual(d);
    InstructionSet* rebuilt = working->ReducedCopy();
    working->DeleteInDepth();
    DeleteOwnDisjunction(true);
    SetEntityConstValue(ZA_DISJUNCTION, rebuilt);
}

void NonPrimitiveActivity::ResetProductDisjunction()
{
    auto* current = static_cast<InstructionSetDisjunction*>(Disjunction());
    if (current == nullptr)
        return;
    // Emptied from the last alternative to the first.
    while (current->NumberOfElements() > 0) {
        InstructionSet* e = current->Element(current->NumberOfElements() - 1);
        if (e->IsSingle())
            static_cast<SingleInstructionSet*>(e)->DeleteInDepth();
        else
            e->DeleteInDepth();
    }
    for (int i = 0; i < NumberOfSons(); ++i)
        if (InstructionSetDisjunction* d = CountedDisjunction(Son(i)))
            current->ProdCopyEqual(d);
    InstructionSet* rebuilt = current->ReducedCopy();
    DeleteOwnDisjunction(true);
    SetEntityConstValue(ZA_DISJUNCTION, rebuilt);
}

void NonPrimitiveActivity::ResetUnaryDisjunction()
{
    DeleteOwnDisjunction(true);
    auto* rebuilt = new InstructionSetDisjunction();
    SetEntityConstValue(ZA_DISJUNCTION, rebuilt);
    if (NumberOfSons() == 0 || !Son(0)->IsOpen() || Son(0)->Disjunction() == nullptr)
        return;
    auto* d = static_cast<InstructionSet*>(Son(0)->Disjunction());
    for (int i = 0; i < d->NumberOfElements(); ++i) {
        const InstructionSet* e = d->Element(i);
        // An alternative is a conjunction, copied as a splittable set; an
        // alternative of another kind (which no rebuild makes) is copied by
        // its own kind rather than read as a conjunction it is not.
        InstructionSet* copy = e->GetType() == ZA_IS_SPLITTABLE || e->GetType() == ZA_IS_UNSPLITTABLE
                                   ? new SplittableInstructionSet(*static_cast<const SplittableInstructionSet*>(e))
                                   : InstructionSet::CopyByKind(e);
        if (copy != nullptr)
            rebuilt->AddElementNoCheckIfNew(copy);
    }
}
