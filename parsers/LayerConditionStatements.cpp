#include "parsers/LayerConditionStatements.h"

#include <algorithm>

#include "activity/decision/DecisionStructure.h"
#include "activity/decision/Operation.h"
#include "activity/decision/InconsistencyConditions.h"
#include "activity/plans/PlanTypes.h"
#include "activity/resources/Resource.h"
#include "activity/resources/Specifications.h"
#include "activity/resources/Timetables.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/PredefinedAttributes.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"

namespace zk_parse {

BasicEntity* NamedOfClass(int k, const std::string& n)
{
    Tableau<int> classes = DescendantIdTab(k);
    classes.push_front(k);
    for (int i = 0; i < classes.size(); ++i) {
        MetaClass* m = GetMetaClass(classes[i]);
        if (m == nullptr || !m->ExistsInstanceTab())
            continue;
        const Tableau<BasicEntity*>& instances = m->Instances();
        for (int j = 0; j < instances.size(); ++j)
            if (instances[j] != nullptr && instances[j]->InstanceName() != nullptr && n == instances[j]->InstanceName())
                return instances[j];
    }
    return nullptr;
}

Entity* NamedEntity(InputReader& reader, const Word& name, int k, const char* what)
{
    if (k != 0)
        if (BasicEntity* e = NamedOfClass(k, name.text))
            return static_cast<Entity*>(e);
    BasicEntity* e = GetNamedEntity(name.text.c_str());
    if (e == nullptr) {
        reader.Fail("entité inconnue " + Quoted(name.text));
        return nullptr;
    }
    if (k != 0) {
        reader.Fail("l'entité " + Quoted(name.text) + " de classe " + Quoted(e->ClassName()) + " n'est pas " + what);
        return nullptr;
    }
    return static_cast<Entity*>(e);
}

bool FreeName(InputReader& reader, const Word& name, const BasicEntity* own)
{
    // Every class that keeps its instances, as GetNamedEntity searches them.
    for (int k = gMetaClassTab.size() - 1; k >= 3; --k) {
        MetaClass* m = gMetaClassTab[k];
        if (m == nullptr || !m->ExistsInstanceTab())
            continue;
        const Tableau<BasicEntity*>& instances = m->Instances();
        for (int j = 0; j < instances.size(); ++j) {
            BasicEntity* e = instances[j];
            if (e != nullptr && e != own && e->InstanceName() != nullptr && name.text == e->InstanceName())
                return reader.Fail("le nom " + Quoted(name.text) + " est déjà celui d'une entité de classe " +
                                   Quoted(e->ClassName()));
        }
    }
    return true;
}

bool TakesElements(InputReader& reader, Entity* set, const Word& name)
{
    if (GetMetaClass(ZA_INCONSISTENT_COMMITMENT) == nullptr || !set->IsInstanceOf(ZA_INCONSISTENT_COMMITMENT))
        return true;
    return reader.Fail("ELEMENTS : la condition " + Quoted(name.text) + " est un COMMITMENT : ses parties se " +
                       "donnent par les lignes PART de son bloc CONDITION, pas par ELEMENTS");
}

namespace {

bool Keyword(const Word& w, const char* k) { return !w.quoted && w.text == k; }

// The comparisons of an occurrence domain, by their binaryOperatorId.
const std::pair<const char*, int> kOperators[] = {{"<", 1}, {"<=", 2}, {"==", 3}, {"!=", 4}, {">=", 5}, {">", 6}};

// A condition of either family (a sharing or activity condition, or a
// commitment) of that name, or null.
Entity* ConditionNamed(const std::string& n)
{
    BasicEntity* e = NamedOfClass(ZA_INCONSISTENCY_CONDITION, n);
    if (e == nullptr)
        e = NamedOfClass(ZA_INCONSISTENT_COMMITMENT, n);
    return static_cast<Entity*>(e);
}

// Whether class c lies strictly below class top (the condition's class
// monitor refuses top itself).
bool StrictlyBelow(int c, int top) { return DescendantIdTab(top).position(c) != -9; }

// The instance name of e, quoted ("" for an entity without one).
std::string NameOf(const BasicEntity* e) { return Quoted(e->InstanceName() != nullptr ? e->InstanceName() : ""); }

bool InList(Entity* os, BasicEntity* e)
{
    Tableau<BasicEntity*>* list = os->GetEntityTabConstValue(ZA_RESOURCE_CONSTRAINT_LIST);
    return list != nullptr && list->position(e) != -9;
}

} // namespace

bool LayerConditionStatements::Statement(const std::vector<Word>& words, bool& known)
{
    const Word& k = words[0];
    known = true;
    if (mCondition != nullptr) {
        if (Keyword(k, "COUNT"))
            return Count(words);
        if (Keyword(k, "PART"))
            return Part(words);
        if (Keyword(k, "END"))
            return CloseCondition(words);
        return mReader.Fail("instruction inconnue " + Quoted(k.text) + " dans un bloc CONDITION (" +
                            (mKind == COMMITMENT ? "PART" : "COUNT") + ", END)");
    }
    if (Keyword(k, "CONDITION"))
        return OpenCondition(words);
    if (Keyword(k, "TIMETABLE"))
        return Timetable(words);
    known = false;
    return true;
}

namespace {

// The operation classes that the steps' operations will have: those of the
// operation specifications made so far, by the file's OPERATION lines or by
// the model before the file, each once, in the order found.
std::vector<int> OperationClassesGiven()
{
    std::vector<int> given;
    if (GetMetaClass(ZA_OPERATION_SPECIFICATION) == nullptr)
        return given;
    Tableau<int> classes = DescendantIdTab(ZA_OPERATION_SPECIFICATION);
    classes.push_front(ZA_OPERATION_SPECIFICATION);
    for (int i = 0; i < classes.size(); ++i) {
        MetaClass* m = GetMetaClass(classes[i]);
        if (m == nullptr || !m->ExistsInstanceTab())
            continue;
        const Tableau<BasicEntity*>& specs = m->Instances();
        for (int j = 0; j < specs.size(); ++j) {
            int k = specs[j] == nullptr ? -9 : static_cast<Entity*>(specs[j])->GetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID);
            if (k >= 0 && GetMetaClass(k) != nullptr && std::find(given.begin(), given.end(), k) == given.end())
                given.push_back(k);
        }
    }
    return given;
}

// Whether every line holds when a resource serves its first operation, of
// class k: a line counts it when k is its class or below, and then holds at
// 1, else at 0.
bool HoldsOnFirstOperation(const std::vector<LayerConditionStatements::OperationCount>& counts, int k)
{
    for (const auto& line : counts) {
        bool counted = k == line.counted || StrictlyBelow(k, line.counted);
        if (!(counted ? line.atOne : line.atZero))
            return false;
    }
    return true;
}

// The quoted names of classes, separated by " ou ".
std::string ClassNames(const std::vector<int>& classes)
{
    std::string names;
    for (int k : classes)
        names += (names.empty() ? "" : " ou ") + Quoted(GetClassName(k) ? GetClassName(k) : "");
    return names;
}

} // namespace

// A sharing condition is asked at each stage of a candidate: around a
// resource of its class engaged by a step, first without the step's
// operation (the performers', then the operation resources' stage: no
// operation is counted), then with it (every operation that the resource
// serves). A condition whose every COUNT counts operations and holds at 0
// therefore refuses every candidate that engages a resource of its class,
// and so does one whose every COUNT, of any class, holds at every count.
// So does one whose every COUNT counts operations and holds when a resource
// of its class serves its first operation: the step is refused, and the
// resource never serves any. Whether a line holds then depends on the
// operation's class (a line counts the operations of its class and below):
// a line of operation itself holds at 1 whatever the class; with a line of
// a class below, the condition refuses every candidate when it holds for
// each class of operation that the steps are given (the operation
// specifications made when the file is read; without any, only lines of
// operation itself decide). No step on such a resource ever starts, and
// the plan fails at the end clock. Such a condition is refused at its line
// once the file is read, unless it became a part of a commitment, which
// asks it only together with its other parts; a commitment of that one part
// alone is refused at its own line.
bool LayerConditionStatements::Finish()
{
    if (mCondition != nullptr)
        return mReader.Fail(mWhere, "CONDITION sans END");
    const std::vector<int> given = OperationClassesGiven();
    std::vector<RefusingAll> refusingAll;
    for (const Sharing& c : mSharing) {
        bool everyOperation = true;
        for (const OperationCount& line : c.counts)
            everyOperation = everyOperation && line.counted == ZA_OPERATION;
        bool busy = c.countsOperations && (everyOperation || !given.empty());
        // Lines of operation itself decide alone when no class is given.
        if (everyOperation)
            busy = busy && HoldsOnFirstOperation(c.counts, ZA_OPERATION);
        for (int k : given)
            busy = busy && HoldsOnFirstOperation(c.counts, k);
        if (c.idle)
            refusingAll.push_back({c.condition, c.where, "à 0 opération"});
        else if (busy && everyOperation)
            refusingAll.push_back({c.condition, c.where, "à 1 opération"});
        else if (busy)
            refusingAll.push_back({c.condition, c.where,
                                   "à 1 opération de classe " + ClassNames(given) +
                                       (given.size() == 1 ? ", celle des opérations données aux étapes"
                                                          : ", celles des opérations données aux étapes")});
        else if (c.always)
            refusingAll.push_back({c.condition, c.where, "pour tout compte"});
    }
    auto refusal = [](const RefusingAll& c) {
        const char* resourceClass = GetClassName(c.condition->GetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID));
        return "refuse toute allocation qui engage une ressource de classe " +
               Quoted(resourceClass ? resourceClass : "") + " : ses COUNT tiennent " + c.when +
               ", aucune étape sur une telle ressource ne démarrerait";
    };
    for (const RefusingAll& c : refusingAll)
        if (InList(mList, c.condition))
            return mReader.Fail(c.where, "la condition " + NameOf(c.condition) + " " + refusal(c));
    // A commitment of one part holds where its part does.
    for (const Commitment& k : mCommitments) {
        if (!InList(mList, k.commitment) || k.commitment->GetNumberOfElements() != 1)
            continue;
        for (const RefusingAll& c : refusingAll)
            if (k.commitment->GetElement(0) == c.condition)
                return mReader.Fail(k.where, "la condition " + NameOf(k.commitment) + " COMMITMENT n'a qu'une PART, " +
                                                 NameOf(c.condition) + ", qui " + refusal(c));
    }
    return true;
}

int LayerConditionStatements::ClassNamed(const Word& name)
{
    int c = GetClassSymbol(name.text.c_str());
    if (c < 0 || GetMetaClass(c) == nullptr) {
        mReader.Fail("classe inconnue " + Quoted(name.text));
        return -1;
    }
    return c;
}

Entity* LayerConditionStatements::OperatingSystem()
{
    if (!mSimulated) {
        mReader.Fail("CONDITION avant SIMULATED : les conditions vont au système d'exploitation du système simulé");
        return nullptr;
    }
    Entity* ps = mSim->SimulatedEntity();
    auto* os = static_cast<Entity*>(ps->GetBasicComponent(ZA_OPERATING_SYSTEM));
    if (os == nullptr)
        mReader.Fail("le système simulé " + NameOf(ps) + " n'a pas de système d'exploitation");
    return os;
}

bool LayerConditionStatements::OpenCondition(const std::vector<Word>& words)
{
    if (words.size() < 3)
        return mReader.Fail("CONDITION attend un nom et une sorte (SHARING <classe de ressources>, "
                            "ACTIVITY <classe d'activités élémentaires>, COMMITMENT)");
    const Word& name = words[1];
    const Word& kind = words[2];
    const char* className = nullptr;
    if (Keyword(kind, "SHARING")) {
        mKind = SHARING;
        className = "resourceSharingViolationCondition";
    } else if (Keyword(kind, "ACTIVITY")) {
        mKind = ACTIVITY;
        className = "activityInconsistencyCondition";
    } else if (Keyword(kind, "COMMITMENT")) {
        mKind = COMMITMENT;
        className = "activitiesResourcesInconsistentCommitment";
    } else {
        return mReader.Fail("sorte de condition inconnue " + Quoted(kind.text) + " (SHARING, ACTIVITY, COMMITMENT)");
    }
    if (mKind == COMMITMENT && words.size() != 3)
        return mReader.Fail("mots en trop après COMMITMENT");
    if (mKind == SHARING && words.size() != 4)
        return mReader.Fail("CONDITION " + name.text + " SHARING attend une classe de ressources, et rien d'autre");
    if (mKind == ACTIVITY && words.size() != 4)
        return mReader.Fail("CONDITION " + name.text +
                            " ACTIVITY attend une classe d'activités élémentaires, et rien d'autre");
    Entity* os = OperatingSystem();
    if (os == nullptr)
        return false;
    if (ConditionNamed(name.text) != nullptr)
        return mReader.Fail("condition " + Quoted(name.text) + " déjà déclarée");
    if (!FreeName(mReader, name, nullptr))
        return false;
    int constrained = -1;
    if (mKind != COMMITMENT) {
        constrained = ClassNamed(words[3]);
        if (constrained < 0)
            return false;
        if (mKind == SHARING && !StrictlyBelow(constrained, ZA_RESOURCE))
            return mReader.Fail("la classe " + Quoted(words[3].text) +
                                " n'est pas une classe de ressources (une classe sous resource)");
        if (mKind == ACTIVITY && !StrictlyBelow(constrained, ZA_PRIMITIVE_ACTIVITY))
            return mReader.Fail("la classe " + Quoted(words[3].text) +
                                " n'est pas une classe d'activités élémentaires (une classe sous primitiveActivity, "
                                "qui n'est pas elle-même prise)");
    }
    Entity* condition = zk_hooks::NewEntity(className);
    if (condition == nullptr)
        return mReader.Fail(std::string("la fabrique d'entités ne fait pas de ") + className);
    Entity* cross = nullptr;
    if (mKind != COMMITMENT && (cross = zk_hooks::NewEntity("occurrenceCrossDomain")) == nullptr)
        return mReader.Fail("la fabrique d'entités ne fait pas d'occurrenceCrossDomain");
    condition->SetInstanceName(name.text.c_str());
    if (mKind != COMMITMENT) {
        // The class monitor accepts it: its family was checked above.
        condition->SetIntVarValue(ZA_CONSTRAINED_ENTITY_CLASS_ID, constrained);
        condition->SetEntityConstValue(ZA_OCCURRENCE_CROSS_DOMAIN_ATTRIBUTE, cross);
    }
    mCondition = condition;
    mCross = cross;
    mList = os;
    mLines = 0;
    mWhere = mReader.Here();
    mHoldsIdle = true;
    mCountsOperations = true;
    mHoldsAlways = true;
    mCounts.clear();
    TLd(("\ncondition " + Quoted(name.text) + " " + kind.text).c_str());
    return true;
}

bool LayerConditionStatements::Count(const std::vector<Word>& words)
{
    if (mKind == COMMITMENT)
        return mReader.Fail("COUNT dans une condition COMMITMENT, qui ne prend que des PART");
    if (words.size() != 4)
        return mReader.Fail("COUNT attend une classe, un opérateur (< <= == != >= >) et un seuil entier");
    int counted = ClassNamed(words[1]);
    if (counted < 0)
        return false;
    int op = 0;
    for (const auto& known : kOperators)
        op = Keyword(words[2], known.first) ? known.second : op;
    if (op == 0)
        return mReader.Fail("opérateur inconnu " + Quoted(words[2].text) + " (< <= == != >= >)");
    int threshold = 0;
    std::string message;
    if (!ReadInt(words[3], threshold, message))
        return mReader.Fail("seuil : " + message);
    Entity* domain = zk_hooks::NewEntity("occurrenceDomain");
    if (domain == nullptr)
        return mReader.Fail("la fabrique d'entités ne fait pas d'occurrenceDomain");
    domain->SetIntConstValue(Z_ENTITY_ID_ATTRIBUTE, counted);
    domain->SetIntConstValue(ZA_BINARY_OPERATOR_ID, op);
    domain->SetIntConstValue(ZA_ACCEPTABILITY_THRESHOLD, threshold);
    mCross->AddElement(domain);
    ++mLines;
    // Whether the line holds on a count of 0 operations, and on a count of 1
    // (see Finish).
    bool operations = counted == ZA_OPERATION || StrictlyBelow(counted, ZA_OPERATION);
    bool atZero = (op == 1 && 0 < threshold) || (op == 2 && 0 <= threshold) || (op == 3 && threshold == 0) ||
                  (op == 4 && threshold != 0) || (op == 5 && threshold <= 0) || (op == 6 && threshold < 0);
    bool atOne = (op == 1 && 1 < threshold) || (op == 2 && 1 <= threshold) || (op == 3 && threshold == 1) ||
                 (op == 4 && threshold != 1) || (op == 5 && threshold <= 1) || (op == 6 && threshold < 1);
    bool fromOne = (op == 4 && threshold < 1) || (op == 5 && threshold <= 1) || (op == 6 && threshold < 1);
    bool always = atZero && (fromOne || (op == 2 && threshold == Z_INTMAX));
    mHoldsIdle = mHoldsIdle && operations && atZero;
    mCountsOperations = mCountsOperations && operations;
    if (operations)
        mCounts.push_back({counted, atZero, atOne});
    mHoldsAlways = mHoldsAlways && always;
    TLd(("\n  compte " + Quoted(words[1].text) + " " + words[2].text + " " + words[3].text).c_str());
    return true;
}

bool LayerConditionStatements::Part(const std::vector<Word>& words)
{
    if (mKind != COMMITMENT)
        return mReader.Fail("PART hors d'une condition COMMITMENT");
    if (words.size() != 2)
        return mReader.Fail("PART attend une condition");
    Entity* part = ConditionNamed(words[1].text);
    if (part == nullptr)
        return mReader.Fail("condition inconnue " + Quoted(words[1].text));
    if (!part->IsInstanceOf(ZA_INCONSISTENCY_CONDITION))
        return mReader.Fail("la condition " + Quoted(words[1].text) +
                            " n'est pas une condition SHARING ou ACTIVITY (un COMMITMENT ne se compose pas)");
    // A condition is a part of several commitments as well: each asks it
    // with its own other parts. Twice in one commitment it adds nothing.
    for (int i = 0; i < mCondition->GetNumberOfElements(); ++i)
        if (mCondition->GetElement(i) == part)
            return mReader.Fail("la condition " + Quoted(words[1].text) + " est déjà une partie de " +
                                NameOf(mCondition));
    if (InList(mList, part))
        mList->RemoveEntityValueElement(ZA_RESOURCE_CONSTRAINT_LIST, part);
    mCondition->AddElement(part);
    ++mLines;
    TLd(("\n  partie " + Quoted(words[1].text)).c_str());
    return true;
}

bool LayerConditionStatements::CloseCondition(const std::vector<Word>& words)
{
    if (words.size() != 1)
        return mReader.Fail("mots en trop après END");
    const std::string name = NameOf(mCondition);
    if (mLines == 0 && mKind == COMMITMENT)
        return mReader.Fail(mWhere, "CONDITION " + name + " COMMITMENT sans PART : elle refuserait toute allocation");
    if (mLines == 0 && mKind == ACTIVITY)
        return mReader.Fail(mWhere, "CONDITION " + name + " ACTIVITY sans COUNT : elle refuserait toute allocation");
    if (mLines == 0)
        return mReader.Fail(mWhere, "CONDITION " + name + " SHARING sans COUNT : son domaine serait vide");
    mList->AddEntityValueElement(ZA_RESOURCE_CONSTRAINT_LIST, mCondition);
    if (mKind == COMMITMENT)
        mCommitments.push_back({mCondition, mWhere});
    if (mKind == SHARING)
        mSharing.push_back({mCondition, mWhere, mHoldsIdle, mHoldsAlways, mCountsOperations, mCounts});
    mCondition = nullptr;
    mCross = nullptr;
    TLd("\n  listée");
    return true;
}

bool LayerConditionStatements::Timetable(const std::vector<Word>& words)
{
    if (words.size() != 3)
        return mReader.Fail("TIMETABLE attend un calendrier et une ressource simple");
    Entity* timetable = NamedEntity(mReader, words[1], ZA_RECURRENT_AVAILABILITY_TIMETABLE,
                                    "un calendrier (recurrentAvailabilityTimetable)");
    if (timetable == nullptr)
        return false;
    Entity* resource = NamedEntity(mReader, words[2], ZA_SINGLE_RESOURCE, "une ressource simple (singleResource)");
    if (resource == nullptr)
        return false;
    // The walk over the slots has nothing to stand on without them.
    int slots = timetable->GetNumberOfElements();
    if (slots == 0)
        return mReader.Fail("le calendrier " + Quoted(words[1].text) + " n'a pas de créneau (availabilityTimeSlot)");
    int index = timetable->GetIntVarValue(Z_CURRENT_ELEMENT_INDEX);
    if (index < 0 || index >= slots)
        return mReader.Fail("le créneau courant du calendrier " + Quoted(words[1].text) + " (" +
                            std::to_string(index) + ") n'est pas un de ses créneaux");
    if (!SlotsWork(timetable, words[1]))
        return false;
    if (BasicEntity* other = timetable->GetBasicEntityConstValue(ZA_DESCRIBED_RESOURCE))
        return mReader.Fail("le calendrier " + Quoted(words[1].text) + " est déjà attaché à " +
                            NameOf(other));
    if (BasicEntity* other = resource->GetBasicEntityConstValue(ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE))
        return mReader.Fail("la ressource " + Quoted(words[2].text) + " a déjà le calendrier " +
                            NameOf(other));
    // What RecurrentAvailabilityTimetable::AttachToResource does.
    resource->SetEntityConstValue(ZA_AVAILABILITY_TIMETABLE_ATTRIBUTE, timetable);
    timetable->SetEntityConstValue(ZA_DESCRIBED_RESOURCE, resource);
    mAttachments.push_back({timetable, resource, mReader.Here()});
    TLd(("\ncalendrier " + Quoted(words[1].text) + " de " + Quoted(words[2].text)).c_str());
    return true;
}

bool LayerConditionStatements::ElementsAdded(Entity* set, const Word& name)
{
    if (GetMetaClass(ZA_RECURRENT_AVAILABILITY_TIMETABLE) == nullptr ||
        !set->IsInstanceOf(ZA_RECURRENT_AVAILABILITY_TIMETABLE) ||
        set->GetBasicEntityConstValue(ZA_DESCRIBED_RESOURCE) == nullptr)
        return true;
    return SlotsWork(set, name);
}

namespace {

// Whether a body of the slot may move its dates or decide its edges: its
// date-setting methods and its predicates, or any method a model's class
// adds.
bool HasAnyBody(Entity* slot)
{
    Tableau<Method*> methods = slot->MethodTab();
    for (int i = 0; i < methods.size(); ++i)
        if (methods[i]->HasBodyAssigned())
            return true;
    return false;
}

} // namespace

bool LayerConditionStatements::SlotsWork(Entity* timetable, const Word& name)
{
    const std::string of = " du calendrier " + Quoted(name.text);
    int mode = timetable->GetIntConstValue(ZA_AVAILABILITY_MODE);
    if (mode != 0 && mode != 1)
        return mReader.Fail("le mode de disponibilité" + of + " est " + std::to_string(mode) +
                            " : 1 (disponible dans ses créneaux) ou 0 (entre eux) attendu");
    int slots = timetable->GetNumberOfElements();
    for (int i = 0; i < slots; ++i)
        if (HasAnyBody(static_cast<Entity*>(timetable->GetElement(i))))
            return true;
    // Fixed dates: each slot holds the clocks from its begDate up to its
    // endDate, not included, at least one, and begins once the slot before
    // it in the cycle has ended. The walk reads the slots one after the
    // other in that order, from the current slot (currentElementIndex) on,
    // round to the slot before it: an empty or inverted slot never holds,
    // and one that begins before its predecessor ends is passed unseen or
    // taken for a part of it.
    const int first = timetable->GetIntVarValue(Z_CURRENT_ELEMENT_INDEX);
    Entity* before = nullptr;
    for (int k = 0; k < slots; ++k) {
        auto* slot = static_cast<Entity*>(timetable->GetElement((first + k) % slots));
        int beg = slot->GetIntVarValue(ZA_BEG_DATE);
        int end = slot->GetIntVarValue(ZA_END_DATE);
        const std::string which = "le créneau " + NameOf(slot) + of;
        const std::string dates = " (begDate " + std::to_string(beg) + ", endDate " + std::to_string(end) + ")";
        if (beg < 0 || end < 0)
            return mReader.Fail(which + " a une date négative ou non donnée" + dates +
                                ", et aucune méthode ne la fixe");
        if (beg > end)
            return mReader.Fail(which + " finit avant de commencer" + dates);
        if (beg == end)
            return mReader.Fail(which + " ne contient aucune horloge" + dates +
                                " : il tient de begDate à endDate exclue");
        if (before != nullptr && beg < before->GetIntVarValue(ZA_BEG_DATE))
            return mReader.Fail(which + " commence (begDate " + std::to_string(beg) + ") avant le créneau " +
                                NameOf(before) + " qui le précède dans le cycle (begDate " +
                                std::to_string(before->GetIntVarValue(ZA_BEG_DATE)) + ") parcouru depuis le créneau " +
                                "courant (currentElementIndex " + std::to_string(first) + ")");
        if (before != nullptr && beg < before->GetIntVarValue(ZA_END_DATE))
            return mReader.Fail(which + " commence (begDate " + std::to_string(beg) + ") avant la fin du créneau " +
                                NameOf(before) + " qui le précède (endDate " +
                                std::to_string(before->GetIntVarValue(ZA_END_DATE)) + ") : ils se chevauchent");
        before = slot;
    }
    return true;
}

} // namespace zk_parse
