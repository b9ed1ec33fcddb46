// The front-end dialogue of libzk_ui: the commands read before each step,
// their answers, the structure trees, the date line, and the state of
// standard input while the run loop talks to the front end.
//
// Every protocol line is flushed as soon as it is complete. Words come from
// the readers of kernel/engine/FrontEndWords.h; the end of standard input,
// or a protocol line that cannot be written, means the front end is gone,
// which the dialogue treats as STOP (the run loop then reports the run as
// cut, see Simulation::RunWithFrontEnd).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <string>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/build/Build.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/FrontEndWords.h"
#include "kernel/engine/Simulation.h"
#include "kernel/frontend/FrontEnd.h"
#include "kernel/io/ClockValueItem.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/StructureQuery.h"

namespace {

// The status flags of standard input found by the run loop; -1 while the
// loop has not changed them.
int gSavedInputFlags = -1;

// A protocol line that cannot be written (the front end closed its end of
// the pipe: SIGPIPE is ignored while the run talks to it, so the write
// fails with EPIPE) means the front end is gone, as when its input ends.
void Emit(const std::string& text)
{
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0)
        EndFrontEndInput();
}

void ErrorLine(const char* text)
{
    Emit(std::string("ERROR") + majSep + text + "\n");
}

std::string DateLayout2(int clock)
{
    std::ostringstream out;
    OutputDateFromClock(clock, 2, out);
    return out.str();
}

// --- structure trees ---

void AppendTree(std::string& out, const char* name, BasicEntity* entity, bool full, StructureWalk::Path& path);

// A child: its full tree, or an empty one in a one-level tree. An entity met
// again below itself (a set that holds itself, directly or further down) is
// written as an empty tree there, so that the tree of a cyclic structure
// ends.
void AppendChild(std::string& out, BasicEntity* child, const char* missing, bool full, StructureWalk::Path& path)
{
    const char* name = child != nullptr ? child->InstanceName() : missing;
    if (full && !(child != nullptr && path.Holds(child)))
        AppendTree(out, name, child, true, path);
    else
        out.append(name).append(" VOID {} ");
}

// The structure is read through StructureWalk, which asks nothing of the
// entity: a set has no component table to hand out (the entity's own
// accessor reports any request for it), and is simply listed by its
// elements, or as VOID while it holds none.
void AppendTree(std::string& out, const char* name, BasicEntity* entity, bool full, StructureWalk::Path& path)
{
    if (strcmp(name, "ROOT") == 0) {
        out.append("ROOT FREE {");
        Tableau<BasicEntity*>* free = GetFreeEntityList();
        for (int i = 0; i < free->size(); ++i) {
            BasicEntity* e = (*free)[i];
            MetaClass* m = e->GetMetaClassInstance();
            if (m != nullptr && m->IsUserInstantiable())
                AppendChild(out, e, "", full, path);
        }
        delete free;
        out.append("} ");
        return;
    }
    out.append(name).append(" ");
    if (entity == nullptr) {
        out.append("VOID {");
    } else {
        const Tableau<BasicEntity*>& elements = StructureWalk::Elements(entity);
        const Tableau<BasicEntity*>& slots = StructureWalk::Slots(entity);
        const Tableau<BasicEntity*>& children = elements.size() > 0 ? elements : slots;
        const char* missing = elements.size() > 0 ? "missing_element" : "missing_component";
        out.append(elements.size() > 0 ? "ELEM {" : slots.size() > 0 ? "COMP {" : "VOID {");
        path.Enter(entity);
        for (int i = 0; i < children.size(); ++i)
            AppendChild(out, children[i], missing, full, path);
        path.Leave();
    }
    out.append("} ");
}

std::string Tree(const char* name, int depth, bool full)
{
    std::string out;
    StructureWalk::Path path;
    if (!full && depth == 0 && strcmp(name, "ROOT") != 0)
        out.append(name).append(" VOID {} ");
    else
        AppendTree(out, name, strcmp(name, "ROOT") == 0 ? nullptr : GetNamedEntity(name), full, path);
    return out;
}

// --- descriptors ---

DescriptedEntity* WithDescriptors(BasicEntity* e)
{
    return (e != nullptr && e->EntityType() >= 1) ? static_cast<DescriptedEntity*>(e) : nullptr;
}

// The first variable descriptor named name, private ones included.
VariableDescriptor* FindVariable(BasicEntity* e, const std::string& name, bool withPrivate)
{
    DescriptedEntity* d = WithDescriptors(e);
    if (d == nullptr)
        return nullptr;
    Tableau<VariableDescriptor*> tab = d->VariableDescriptorTab();
    for (int i = 0; i < tab.size(); ++i)
        if ((withPrivate || !tab[i]->IsPrivate()) && name == tab[i]->ClassName())
            return tab[i];
    return nullptr;
}

const char* TypeWord(ValueTypeId t)
{
    switch (t) {
    case BOOLEAN: return "BOOL";
    case INT: return "INT";
    case FLOAT: return "FLOAT";
    case DOUBLE: return "DOUBLE";
    case STRING: return "STRING";
    case P_ENTITY: return "ENTITY";
    case ENTITY_TAB: return "ENTITY_TAB";
    case P_ENTITYSPEC: return "ENTITY_SPEC";
    case INTDOMAIN: return "INTDOMAIN";
    case FLOATDOMAIN: return "FLOATDOMAIN";
    case DOUBLEDOMAIN: return "DOUBLEDOMAIN";
    case P_DESCVALUESPEC: return "DESCVALUE_SPEC";
    case STRING_TAB: return "STRING_TAB";
    case INT_TAB: return "INT_TAB";
    case FLOAT_TAB: return "FLOAT_TAB";
    case DOUBLE_TAB: return "DOUBLE_TAB";
    default: return nullptr;
    }
}

void AppendDescriptor(std::string& out, Descriptor* d, const char* kind)
{
    out.append("\"").append(d->ClassName()).append("\"").append(minSep).append(d->ValueToString()).append(minSep);
    const char* word = TypeWord(d->ClassType());
    if (word != nullptr)
        out.append(kind).append(minSep).append(word);
    out.append(majSep);
}

std::string DescriptorHeader(Simulation& sim, const std::string& e, const std::string& d, Descriptor* desc)
{
    char tail[96];
    snprintf(tail, sizeof tail, " 0 %d -9 -9 %d %d {", sim.EndClock(), sim.ClockTimeUnitQuantity(),
             sim.ClockTimeUnit());
    return "ANSWER DESCRIPTOR " + e + " " + d + " " + (desc->ClassType() == INT ? "I" : "F") + tail;
}

bool IsNumeric(Descriptor* d)
{
    return d->ClassType() == INT || d->ClassType() == FLOAT || d->ClassType() == DOUBLE;
}

// --- the end of input ---

// A word awaited by a command; false once the front end is gone.
bool Next(std::string& word)
{
    WaitForWord(word);
    return !(word.empty() && FrontEndInputEnded());
}

// --- seam table ---

int CallInteract(Simulation& sim, int& iteration)
{
    return sim.InteractWithUser(iteration);
}

void CallSendDate(Simulation& sim, int iteration)
{
    sim.SendDateToIHM(iteration);
}

int CallIsStructureUpdated(Simulation& sim)
{
    return sim.IsStructureUpdated();
}

void CallSendAddedTree(Simulation& sim, BasicEntity* entity)
{
    Emit("ANSWER STRUCTURE " + Tree(entity->InstanceName(), -1, true) + "\n");
}

void BeginInput()
{
    // A front end that stops reading must not end the model before its
    // results are written: a write to it fails instead (see Emit), and the
    // disposition stays for the rest of the process, whose later writes
    // (reports, end of run) go to the same pipe.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    std::cin.tie(nullptr);
    int flags = fcntl(0, F_GETFL);
    if (flags == -1)
        return;
    if (gSavedInputFlags == -1)
        gSavedInputFlags = flags;
    fcntl(0, F_SETFL, flags | O_NONBLOCK);
}

void RestoreInput()
{
    if (gSavedInputFlags == -1)
        return;
    fcntl(0, F_SETFL, gSavedInputFlags);
    gSavedInputFlags = -1;
}

const FrontEndCalls kFrontEndCalls = {CallInteract, CallSendDate, CallIsStructureUpdated,
                                      CallSendAddedTree, BeginInput, RestoreInput};

} // namespace

extern const FrontEndCalls* const gZK_FrontEnd = &kFrontEndCalls;

// --- Simulation's part of the protocol ---------------------------------------------

int Simulation::IsStructureUpdated()
{
    return mPermanentStructure;
}

void Simulation::SendStringForWord(char* name)
{
    Emit(Tree(name, -1, true));
}

void Simulation::SendStringForWord(char* name, int depth)
{
    Emit(Tree(name, depth, false));
}

void Simulation::SendDateToIHM(int iteration)
{
    std::string line = "\nUPDATE DATE {" + DateLayout2(mClock) + "UT " + std::to_string(mClock);
    if (mEndTime > 0) {
        // An end date less than one tick after the beginning gives end
        // clock 0: no percentage can be formed.
        if (mEndClock > 0)
            line += majSep + std::to_string((int)(mClock * 100.0 / mEndClock)) + "%";
        mProgressThreshold += mProgressStep;
    } else if (mMaxSteps != Z_INTMAX && mMaxSteps > 0 && mProgressThreshold < iteration) {
        line += majSep + std::to_string((int)(iteration * 100.0 / mMaxSteps)) + "%";
        mProgressThreshold += mProgressStep;
    }
    Emit(line + "}\n");
}

namespace {

// "ANSWER AGENDA {" is written by the caller.
void AgendaListing(Simulation& sim, int count)
{
    std::string out = DateLayout2(sim.Clock()) + "UT " + std::to_string(sim.Clock()) + majSep;
    Liste<Event*> events = sim.AgendaEvents();
    int total = events.size();
    int k = (count > 0 && count < total) ? count : total;
    int i = 0;
    for (Cell<Event*>* c = events.headCell(); c != nullptr && i < k; c = c->GetNextCell(), ++i) {
        Event* e = c->GetItem();
        out += std::string("\"") + e->ClassName() + "\"" + minSep + std::to_string(e->OccurrenceClockTime()) +
               minSep + std::to_string(e->PriorityDegree()) + majSep;
    }
    Emit(out + "} \n");
}

} // namespace

int Simulation::InteractWithUser(int& iteration)
{
    std::string word;
    for (;;) {
        if (mFrontEndMode == PAUSE) {
            WaitForWord(word);
        } else if (mFrontEndMode == EVENTSTEP ||
                   (mFrontEndMode == USERSTEP && mClock >= static_cast<long long>(mLastPauseClock) + mUserStep)) {
            // (The next pause clock is formed in 64 bits: a user step near
            // the largest int puts it beyond every clock instead of
            // wrapping it below the clock.)
            SendDateToIHM(iteration);
            if (mPermanentAgenda) {
                Emit("ANSWER AGENDA {");
                AgendaListing(*this, mPermanentAgendaCount);
            }
            Emit("WAIT MESSAGE\n");
            mLastPauseClock = mClock;
            mFrontEndMode = PAUSE;
            WaitForWord(word);
        } else {
            CheckForWord(word);
        }
        if (word.empty() && FrontEndInputEnded())
            return 0; // the front end is gone: as STOP

        std::string a, b, c, d;
        if (word == "EXEC") {
            if (!Next(a))
                return 0;
            int ends = 1;
            if (a == "CONTINU") {
                if (!Next(b))
                    return 0;
                mFrontEndMode = CONTINU;
                mStepDelay = atoi(b.c_str());
            } else if (a == "USERSTEP") {
                if (!Next(b) || !Next(c))
                    return 0;
                mFrontEndMode = USERSTEP;
                mStepDelay = atoi(b.c_str());
                mUserStep = atoi(c.c_str());
            } else if (a == "EVENTSTEP") {
                mFrontEndMode = EVENTSTEP;
            } else {
                ends = 0;
            }
            Emit("\n");
            if (ends)
                return 1;
        } else if (word == "PAUSE") {
            mFrontEndMode = PAUSE;
        } else if (word == "EXIT") {
            return -1;
        } else if (word == "STOP") {
            return 0;
        } else if (word == "QUERY") {
            if (!Next(a))
                return 0;
            if (!AnswerQuery(a.c_str()))
                return 0;
            Emit("\n");
        } else if (word == "UNQUERY") {
            if (!Next(a))
                return 0;
            if (a == "GRAPH") {
                if (!Next(b) || !Next(c))
                    return 0;
                VariableDescriptor* v = FindVariable(GetNamedEntity(b.c_str()), c, true);
                if (v != nullptr)
                    v->IsPlotted(0);
            } else if (a == "PERMANENTAGENDA") {
                mPermanentAgenda = 0;
                mPermanentAgendaCount = 0;
            } else if (a == "PERMANENTSTRUCTURE") {
                mPermanentStructure = 0;
            }
        } else if (word == "MODIFY") {
            std::string v;
            if (!Next(a) || !Next(b) || !Next(c) || !Next(v))
                return 0;
            ModifyDescriptor(b.c_str(), c.c_str(), v.c_str());
        } else if (word == "SET") {
            if (!Next(a))
                return 0;
            if (a == "SAMPLING") {
                if (!Next(b) || !Next(c) || !Next(d))
                    return 0;
                VariableDescriptor* v = FindVariable(GetNamedEntity(b.c_str()), c, true);
                if (v != nullptr)
                    v->SetSamplingStep(atoi(d.c_str()));
            }
        } else {
            return 1;
        }
    }
}

void Simulation::ModifyDescriptor(const char* entity, const char* descriptor, const char* value)
{
    VariableDescriptor* v = FindVariable(GetNamedEntity(entity), descriptor, true);
    if (v == nullptr)
        return;
    switch (v->ClassType()) {
    case INT: static_cast<IntVariableDescriptor*>(v)->SetValue(atoi(value)); break;
    case FLOAT: static_cast<FloatVariableDescriptor*>(v)->SetValue((float)atof(value)); break;
    case DOUBLE: static_cast<DoubleVariableDescriptor*>(v)->SetValue(atof(value)); break;
    case STRING: static_cast<StringVariableDescriptor*>(v)->SetValue(value); break;
    case P_ENTITY: ErrorLine("le descripteur est un descripteur variable de type Entity"); break;
    default: break;
    }
}

int Simulation::AnswerQuery(const char* sub)
{
    std::string q = sub, a, b, c;
    if (q == "STRUCTURE" || q == "STRUCTURE_D") {
        if (!Next(a))
            return 0;
        Emit("ANSWER STRUCTURE " + Tree(a.c_str(), 1, q == "STRUCTURE_D") + "\n");
    } else if (q == "PERMANENTSTRUCTURE") {
        mPermanentStructure = 1;
    } else if (q == "DESCRIPTORS") {
        if (!Next(a))
            return 0;
        std::string out = "ANSWER DESCRIPTORS " + a + " {";
        if (DescriptedEntity* e = WithDescriptors(GetNamedEntity(a.c_str()))) {
            Tableau<ConstantDescriptor*> constants = e->ConstantDescriptorTab();
            for (int i = 0; i < constants.size(); ++i)
                if (!constants[i]->IsPrivate())
                    AppendDescriptor(out, constants[i], "C");
            Tableau<VariableDescriptor*> variables = e->VariableDescriptorTab();
            for (int i = 0; i < variables.size(); ++i)
                if (!variables[i]->IsPrivate())
                    AppendDescriptor(out, variables[i], "V");
        }
        Emit(out + "} \n");
    } else if (q == "DESCRIPTOR") {
        if (!Next(a) || !Next(b) || !Next(c))
            return 0;
        DescriptedEntity* e = WithDescriptors(GetNamedEntity(a.c_str()));
        if (GetNamedEntity(a.c_str()) == nullptr)
            return 1;
        if (c == "CURRENTVALUE") {
            std::string out;
            if (e != nullptr) {
                Tableau<VariableDescriptor*> variables = e->VariableDescriptorTab();
                for (int i = 0; i < variables.size(); ++i) {
                    VariableDescriptor* v = variables[i];
                    if (v->IsPrivate() || b != v->ClassName())
                        continue;
                    if (!IsNumeric(v)) {
                        Emit(out);
                        out.clear();
                        ErrorLine("le descripteur n'est ni entier ni réel.");
                        continue;
                    }
                    out += DescriptorHeader(*this, a, b, v) + std::to_string(mClock) + minSep + v->ValueToString() +
                           majSep;
                }
            }
            // The end of this answer is not flushed.
            Emit(out);
            fputs("}\n", stdout);
            return 1;
        }
        VariableDescriptor* v = FindVariable(e, b, false);
        DescTimeSeries* series = v != nullptr ? v->GetDescTimeSeries() : nullptr;
        if (series == nullptr) {
            ErrorLine("le descripteur n'a pas fait l'objet d'une spécification d'enregistrement");
            return 1;
        }
        if (!IsNumeric(v)) {
            ErrorLine("le descripteur n'est ni entier ni réel.");
            return 1;
        }
        std::string out = DescriptorHeader(*this, a, b, v);
        size_t n = series->Size();
        size_t first = c == "HISTORY" ? 0 : (n > 0 ? n - 1 : 0);
        for (size_t i = first; i < n; ++i) {
            ClockValueItem* item = series->GetItem(i);
            out += std::to_string(item->GetClock()) + minSep + UnifiedValueToString(item) + majSep;
        }
        Emit(out + (c == "HISTORY" ? "} \n" : "-}\n"));
    } else if (q == "GRAPH") {
        if (!Next(a) || !Next(b))
            return 0;
        BasicEntity* e = GetNamedEntity(a.c_str());
        if (e == nullptr)
            return 1;
        VariableDescriptor* v = FindVariable(e, b, true);
        if (v != nullptr)
            v->IsPlotted(1);
        else
            Emit(std::string("ERROR") + majSep + "le descripteur " + b + " n'a pas été attaché à la classe " +
                 e->ClassName() + "\n");
    } else if (q == "AGENDA") {
        mPermanentAgenda = 0;
        Emit("ANSWER AGENDA {");
        if (!Next(a))
            return 0;
        AgendaListing(*this, atoi(a.c_str()));
    } else if (q == "PERMANENTAGENDA") {
        if (!Next(a))
            return 0;
        mPermanentAgenda = 1;
        mPermanentAgendaCount = atoi(a.c_str());
    } else if (q == "INSTANCES") {
        Emit("ANSWER INSTANCES ");
        if (!Next(a))
            return 0;
        if (a == "ALL" || a == "DEAD" || a == "LIVE")
            Emit(a + " ");
        if (!Next(b))
            return 0;
        if (b == "ROOT")
            b = SimulatedBasicEntity()->ClassName();
        Emit(b + " {");
        std::string out;
        if (a == "LIVE") {
            Tableau<BasicEntity*>* live = GetEntityList(GetClassSymbol(b.c_str()));
            for (int i = 0; live != nullptr && i < live->size(); ++i)
                out += std::string("\"") + (*live)[i]->InstanceName() + "\"" + majSep;
        } else if (a == "ALL" || a == "DEAD") {
            EntityOutputSpec* spec = EntityOutputSpec::GetCreationDateOS(b.c_str());
            if (spec == nullptr) {
                ErrorLine("la classe n'a pas fait l'objet d'une spécification d'enregistrement de création des "
                          "instances");
            } else {
                const Liste<EntityInstanceOS*>& records = spec->Instances();
                for (Cell<EntityInstanceOS*>* r = records.headCell(); r != nullptr; r = r->GetNextCell())
                    if (a == "ALL" || r->GetItem()->GetDeletionClock() >= 0)
                        out += std::string("\"") + r->GetItem()->GetEntityInstanceName() + "\"" + majSep;
            }
        }
        // An unknown selector lists nothing.
        Emit(out + "} \n");
    }
    return 1;
}
