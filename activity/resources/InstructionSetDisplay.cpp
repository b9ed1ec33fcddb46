// The trace dump of an instruction-set tree (InstructionSet::SpecialDisplay),
// written by the traces of the allocation search and the decision cycle.

#include <algorithm>
#include <cstdio>
#include <string>

#include "activity/plans/Activity.h"
#include "activity/resources/AllocationRecords.h"
#include "activity/resources/InstructionSets.h"
#include "kernel/registry/CoreTypes.h"

namespace {

// The step of indentation, and the widest indent of a level.
const char kStep[] = "    ";
// Level 19 gives 4 x 19 = 76 spaces; level 20 would give 80 and is held at 79.
const std::size_t kMaxIndent = 79;

// OPEN or IN_COURSE; a single without activity is not open.
bool IsOpenActivity(BasicEntity* activity)
{
    // The cast is unchecked, so a non-null entity passed here must be an Activity.
    return activity != nullptr && static_cast<Activity*>(activity)->IsOpen();
}

// A null entity gives the text NULL, so an absent activity can go straight to a %s.
const char* NameOf(const BasicEntity* e) { return e != nullptr ? e->InstanceName() : "NULL"; }

// Kind 1 and unknown kinds share the default label. The single label serves a dump started on a
// single itself, since singles met as elements go to DisplaySingle.
const char* KindLabel(int kind)
{
    switch (kind) {
    case ZA_IS_DISJUNCTION:
        return "Alt : ";
    case ZA_IS_SPLITTABLE:
        return "Split : ";
    case ZA_IS_UNSPLITTABLE:
        return "Unsplit : ";
    case ZA_IS_SINGLE:
    case ZA_IS_REQUIRED_SINGLE:
        return "Single : ";
    default:
        return "Set : ";
    }
}

void Rule(int level, const char* indent)
{
    // Level 0 gets the double rule and a nested set the dashed one; both formats consume the
    // indent and nothing else.
    printf(level == 0 ? "\n%s===================== " : "\n%s--------------------- ", indent);
}

// The lines of the single s at position i.
void DisplaySingle(const SingleInstructionSet* s, int i, const char* indent)
{
    BasicEntity* activity = s->ActEntity();
    bool open = IsOpenActivity(activity);
    // The caller passes kinds 4 and 5 only, so what fails this test is a required single: it falls
    // to the last lines, which print neither allocation nor exclusions.
    if (s->GetType() == ZA_IS_SINGLE) {
        if (!open) {
            printf("\n%s%sprim (%x) : %s (%x) NOT OPEN", indent, kStep, Low32(s), NameOf(activity), Low32(activity));
            return;
        }
        if (auto* allocation = static_cast<InstructionAllocation*>(s->GetBasicEntityConstValue(26))) {
            printf("\n%s%s*prim : %s (%x) in %s (%x)", indent, kStep, NameOf(activity), Low32(activity),
                   s->InstanceName(), Low32(s));
            printf("\n\t\tpV_alloc %x", Low32(allocation));
            printf("\n\t\t");
            // This table is deleted here after printing, whereas the exclusion table further down
            // is read in place and left alone.
            Tableau<BasicEntity*>* resources = allocation->ExtractRscSetButOperation();
            resources->display_names();
            delete resources;
            return;
        }
        printf("\n%s%s prim : %s (%x) in %s (%x)", indent, kStep, NameOf(activity), Low32(activity),
               s->InstanceName(), Low32(s));
        printf("\n\t\tpV_alloc NULL");
        Tableau<BasicEntity*>* excluded = s->GetEntityTabConstValue(92);
        if (excluded != nullptr && !excluded->empty()) {
            printf(" (exclus : ");
            excluded->display_names();
            printf(")");
        }
        return;
    }
    if (open)
        printf("\n%s%s prim : %s (%x) in %s (%x) (REQ)", indent, kStep, NameOf(activity), Low32(activity),
               s->InstanceName(), Low32(s));
    else
        printf("\n%d %s%s req (%x) : %s (%x) (REQ) NOT OPEN", i + 1, indent, kStep, Low32(s), NameOf(activity),
               Low32(activity));
}

} // namespace

void InstructionSet::SpecialDisplay(int level) const
{
    printf("\nentree InstructionSet(%s)::SpecialDisplay(%d)\n", InstanceName(), level);
    // Four spaces a level, at most kMaxIndent: the deepest levels of a tall
    // tree line up at the cap.
    std::string indent(std::min(4 * static_cast<std::size_t>(level > 0 ? level : 0), kMaxIndent), ' ');
    int kind = GetType();
    Rule(level, indent.c_str());
    // Low address bits in element order: the same number under two sets points to an element they
    // share.
    printf(" elements : {");
    for (int i = 0; i < NumberOfElements(); ++i)
        printf("%x ", Low32(Element(i)));
    printf("}\t");
    if (HasSuperSets()) {
        BasicEntity* first = mSuperSetTab[0];
        // Only the first super-set is asked, so a set shared by several parents shows the same
        // position under each of them, which may differ from its rank in the parent being dumped.
        int position = first->GetElementTab().position(const_cast<InstructionSet*>(this));
        printf("\n%s%s%d (%x), nom : %s", indent.c_str(), KindLabel(kind), position, Low32(this), InstanceName());
    } else {
        printf("\n%s%s%x, nom : %s", indent.c_str(), KindLabel(kind), Low32(this), InstanceName());
    }
    if (NumberOfElements() > 0) {
        printf("\tsize = %d", NumberOfElements());
        for (int i = 0; i < NumberOfElements(); ++i) {
            const InstructionSet* e = Element(i);
            // A single is printed at this set's indent plus one step; another set recurses one
            // level deeper and prints its own rules, entry line and exit line.
            if (e->IsSingle())
                DisplaySingle(static_cast<const SingleInstructionSet*>(e), i, indent.c_str());
            else
                e->SpecialDisplay(level + 1);
        }
    }
    Rule(level, indent.c_str());
    printf("\nsortie InstructionSet::SpecialDisplay(%d)\n", level);
}
