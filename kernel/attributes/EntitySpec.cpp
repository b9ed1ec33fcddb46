#include "kernel/attributes/EntitySpec.h"

#include <cstdio>
#include <cstdlib>

#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/MethodTable.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/FactoryHooks.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"

Tableau<EntitySpec*> EntitySpec::mpInstanceTab;
int EntitySpec::mInstanceNumber = 0;
int EntitySpec::_nbConst = 0;
int EntitySpec::_nbDest = 0;

namespace {

// Method ids of the four methods and argument ids of their arguments.
const int kSelector = 51;
const int kInstantiator = 52;
const int kListInstantiator = 53;
const int kQuantityEvaluator = 54;
const int kCandidateArgument = 41;
const int kReferenceArgument = 42;
const int kClassIdArgument = 43;
const int kListSizeArgument = 44;

void TraceLine(const char* text, const EntitySpec* s)
{
    fputs(text, stdout);
    ReportAddress(s);
}

// An entity as the holder of descriptors. A basic entity bears none: asking
// it for one is reported as for any entity without that descriptor.
DescriptedEntity* WithDescriptor(BasicEntity* e, int id)
{
    if (e->EntityType() == 0)
        InexistantDescriptor(reinterpret_cast<DescriptedEntity const*>(e), id, "");
    return static_cast<DescriptedEntity*>(e);
}

} // namespace

// --- construction and destruction ----------------------------------------------------

void EntitySpec::Init(int classId, const char* ownName, EntitySpecMode mode, QuantificatorId q, int quantity,
                      BasicEntity* referent)
{
    ++_nbConst;
    mReferenceClassId = classId;
    mpReferenceClassName = CopyText("");
    mMode = mode;
    mQuantificatorId = q;
    mQuantity = quantity;
    mpReferentEntity = referent;
    mpClassName = CopyText(ownName);
    mSelectorAssigned = 0;
    mInstantiatorAssigned = 0;
    mListInstantiatorAssigned = 0;
    mQuantityEvaluatorAssigned = 0;
    mDescValueSpecs.erase();
    mMethods.erase();
    mMethodIndex.erase();
    AddMethod(new EntitySelector());
    AddMethod(new EntityInstantiator());
    AddMethod(new EntityListInstantiator());
    AddMethod(new QuantityEvaluator());
    mpExpansion = new Tableau<BasicEntity*>();
    AddInstance(this);
}

EntitySpec::EntitySpec()
{
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n+Construction de la EntitySpec ", this);
    Init(Z_INT_UNSIGNIFICANT, "entitySpec", RETURN_INSTANCES, ALLENT, Z_INT_UNSIGNIFICANT, nullptr);
}

EntitySpec::EntitySpec(int classId)
{
    if (g_ZK_TraceNewDelMode) {
        TraceLine("\n+Construction de la EntitySpec ", this);
        printf(" sur la classe %d", classId);
    }
    Init(classId, "", RETURN_INSTANCES, ALLENT, Z_INT_UNSIGNIFICANT, nullptr);
}

EntitySpec::EntitySpec(int classId, QuantificatorId q, int quantity, SelectorBody selector,
                       EvaluatorBody evaluator, BasicEntity* referent)
{
    if (q == NFIRST && evaluator == nullptr && quantity <= 0)
        BadQuantitySpecification(classId, q, quantity);
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n+Construction de la EntitySpec ", this);
    Init(classId, "", RETURN_INSTANCES, q, quantity, referent);
    AssignSelectorPredicate(selector);
    AssignQuantityEvaluator(evaluator);
}

EntitySpec::EntitySpec(int classId, QuantificatorId q, int quantity, InstantiatorBody instantiator,
                       EvaluatorBody evaluator, BasicEntity* referent)
{
    if (q != NFIRST || (evaluator == nullptr && quantity <= 0))
        BadQuantitySpecification(classId, q, quantity);
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n+Construction de la EntitySpec ", this);
    Init(classId, "", INSTANTIATE, NFIRST, quantity, referent);
    AssignEntityInstantiator(instantiator);
    AssignQuantityEvaluator(evaluator);
}

EntitySpec::EntitySpec(int classId, QuantificatorId q, int quantity, ListInstantiatorBody listInstantiator,
                       EvaluatorBody evaluator, BasicEntity* referent)
{
    if (q != NFIRST || (evaluator == nullptr && quantity <= 0))
        BadQuantitySpecification(classId, q, quantity);
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n+Construction de la EntitySpec ", this);
    Init(classId, "", INSTANTIATE, NFIRST, quantity, referent);
    AssignEntityListInstantiator(listInstantiator);
    AssignQuantityEvaluator(evaluator);
}

EntitySpec::EntitySpec(EntitySpec const& source)
    : mReferenceClassId(source.mReferenceClassId), mpReferenceClassName(CopyText(source.mpReferenceClassName)),
      mMode(source.mMode), mQuantificatorId(source.mQuantificatorId), mQuantity(source.mQuantity),
      mpReferentEntity(source.mpReferentEntity), mpExpansion(new Tableau<BasicEntity*>()),
      mpClassName(CopyText(source.mpClassName)), mSelectorAssigned(source.mSelectorAssigned),
      mInstantiatorAssigned(source.mInstantiatorAssigned),
      mListInstantiatorAssigned(source.mListInstantiatorAssigned),
      mQuantityEvaluatorAssigned(source.mQuantityEvaluatorAssigned)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode) {
        // A source whose class is still unresolved is named by its reference
        // name ("" when it has none).
        const char* name = source.mReferenceClassId >= 0 ? GetClassName(source.mReferenceClassId)
                                                         : source.mpReferenceClassName;
        printf("\n++copy construction d'une EntitySpec %s ", name);
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
    // Each copy owns its value specifications: a value specification of a
    // type that has no typed form cannot be copied and is left out.
    for (int i = 0; i < source.mDescValueSpecs.size(); ++i) {
        DescValueSpec* copy = CopyDescValueSpec(source.mDescValueSpecs[i]);
        if (copy != nullptr)
            mDescValueSpecs.push_back(copy);
    }
    for (int i = 0; i < source.mMethods.size(); ++i) {
        Method* copy = CopyMethod(source.mMethods[i]);
        if (copy != nullptr)
            AddMethod(copy);
    }
    AddInstance(this);
}

EntitySpec::~EntitySpec()
{
    ++_nbDest;
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n-Destruction de la EntitySpec ", this);
    free(mpClassName);
    free(mpReferenceClassName);
    zk_method_table::DeleteAll(mMethods);
    mMethodIndex.erase();
    for (int i = 0; i < mDescValueSpecs.size(); ++i)
        DeleteDescValueSpec(mDescValueSpecs[i]);
    mDescValueSpecs.erase();
    delete mpExpansion;
    RemoveInstance(this);
}

// --- names and settings ----------------------------------------------------------------

void EntitySpec::ClassName(const char* name)
{
    char* copy = CopyText(name);
    free(mpClassName);
    mpClassName = copy;
}

void EntitySpec::ReferenceClassName(const char* name)
{
    char* copy = CopyText(name);
    free(mpReferenceClassName);
    mpReferenceClassName = copy;
}

int EntitySpec::GetReferenceClassId()
{
    if (mReferenceClassId >= 0)
        return mReferenceClassId;
    if (mpReferenceClassName[0] == '\0')
        NoInformationForReferenceClass(this);
    mReferenceClassId = GetClassSymbol(mpReferenceClassName);
    if (mReferenceClassId < 0)
        NoInformationForReferenceClass(this, mpReferenceClassName);
    return mReferenceClassId;
}

void EntitySpec::AddDescValueSpec(DescValueSpec* s)
{
    mDescValueSpecs.push_back(s);
}

// --- methods -------------------------------------------------------------------------------

void EntitySpec::AssignSelectorPredicate(SelectorBody f)
{
    MethodAt<EntitySpecPredicate>(kSelector, "EntitySpec::GetMethod")->AssignBody(f);
    mSelectorAssigned = 1;
}

void EntitySpec::AssignEntityInstantiator(InstantiatorBody f)
{
    MethodAt<EntityEntitySpecMethod>(kInstantiator, "EntitySpec::GetMethod")->AssignBody(f);
    mInstantiatorAssigned = 1;
}

void EntitySpec::AssignEntityListInstantiator(ListInstantiatorBody f)
{
    MethodAt<EntityTabEntitySpecMethod>(kListInstantiator, "EntitySpec::GetMethod")->AssignBody(f);
    mListInstantiatorAssigned = 1;
}

void EntitySpec::AssignQuantityEvaluator(EvaluatorBody f)
{
    MethodAt<IntEntitySpecMethod>(kQuantityEvaluator, "EntitySpec::GetMethod")->AssignBody(f);
    mQuantityEvaluatorAssigned = 1;
}

void EntitySpec::AddMethod(Method* m)
{
    if (m->ObjectClass() != ZK_ENTITYSPEC)
        return;
    // A negative id has no slot in the index: a guarded container access.
    if (m->ClassSymbol() < 0)
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "EntitySpec::AddMethod", mMethodIndex, m->ClassSymbol(), true);
    // Adding a method the table already holds indexes its own position again.
    zk_method_table::Add(mMethods, mMethodIndex, m);
    static_cast<EntitySpecMethod*>(m)->DescribedEntitySpec(this);
}

template <class M>
M* EntitySpec::MethodAt(int id, const char* where) const
{
    return zk_method_table::At<M>(mMethods, mMethodIndex, id, where);
}

Method* EntitySpec::GetMethod(int id) const
{
    return MethodAt<Method>(id, "EntitySpec::GetMethod");
}

Method* EntitySpec::GetMethod(const char* name) const
{
    return zk_method_table::Named(mMethods, name);
}

template <class M>
typename M::Result EntitySpec::ExecCore(int id, const char* where)
{
    M* m = MethodAt<M>(id, where);
    if (!m->HasBodyAssigned())
        MethodWithoutBody(this, m, where);
    return m->Exec();
}

bool EntitySpec::ExecCorePredicate(int id)
{
    return ExecCore<EntitySpecPredicate>(id, "EntitySpec::ExecCorePredicate");
}

int EntitySpec::ExecIntCoreMethod(int id)
{
    return ExecCore<IntEntitySpecMethod>(id, "EntitySpec::ExecIntCoreMethod");
}

BasicEntity* EntitySpec::ExecEntityCoreMethod(int id)
{
    return ExecCore<EntityEntitySpecMethod>(id, "EntitySpec::ExecEntityCoreMethod");
}

Tableau<BasicEntity*>* EntitySpec::ExecEntityTabCoreMethod(int id)
{
    return ExecCore<EntityTabEntitySpecMethod>(id, "EntitySpec::ExecEntityTabCoreMethod");
}

bool EntitySpec::Assigned(int flag, int id) const
{
    return flag != 0 && GetMethod(id)->HasBodyAssigned();
}

// --- expansion -------------------------------------------------------------------------------
//
// Expand, in order:
//   1. resolves the reference class c, empties the expansion;
//   2. the maximum count M: all (2147483647) under ALLENT; otherwise the
//      quantity when it is 1 or more; otherwise the quantity evaluator's
//      answer when it is assigned; otherwise all;
//   3. RETURN_INSTANCES: the list instantiator's answer, when it is
//      assigned, is the expansion as it is. Otherwise, for a class with an
//      instance table, the selector must have a body (NoReturnInstanceProcedure
//      even for an empty table); the instances, in table order and while
//      fewer than M are kept, that pass every value specification are kept,
//      asking the selector only when its flag is set;
//   4. INSTANTIATE: the list instantiator's answer, with drawn values, when
//      it is assigned. Otherwise M attempts, each creating an entity through
//      the instantiator when its flag is set (NoInstantiationProcedure
//      without a body), else through the application's factory by class
//      name, or by class symbol when the reference name is empty; a null
//      answer still counts as an attempt; each entity made gets drawn values.
//      An unbounded M (ALLENT, or neither quantity nor evaluator) is
//      reported as BadQuantitySpecification before the first attempt.
// A flag whose method has no body counts as unset.

void EntitySpec::Expand()
{
    int c = GetReferenceClassId();
    mpExpansion->erase();
    int maximum = MaximumCount();
    if (mMode == RETURN_INSTANCES) {
        if (Assigned(mListInstantiatorAssigned, kListInstantiator))
            TakeListAnswer(c, maximum);
        else
            SelectInstances(c, maximum);
    } else if (mMode == INSTANTIATE) {
        if (Assigned(mListInstantiatorAssigned, kListInstantiator)) {
            TakeListAnswer(c, maximum);
            for (int i = 0; i < mpExpansion->size(); ++i)
                DrawValues((*mpExpansion)[i]);
        } else {
            CreateEntities(c, maximum);
        }
    }
}

int EntitySpec::MaximumCount()
{
    if (mQuantificatorId == ALLENT)
        return Z_INTMAX;
    if (mQuantity >= 1)
        return mQuantity;
    if (Assigned(mQuantityEvaluatorAssigned, kQuantityEvaluator)) {
        IntEntitySpecMethod* m = MethodAt<IntEntitySpecMethod>(kQuantityEvaluator, "EntitySpec::GetMethod");
        m->SetArgValue(kReferenceArgument, mpReferentEntity);
        return m->Exec();
    }
    return Z_INTMAX;
}

void EntitySpec::TakeListAnswer(int classId, int maximum)
{
    EntityTabEntitySpecMethod* m =
        MethodAt<EntityTabEntitySpecMethod>(kListInstantiator, "EntitySpec::GetMethod");
    m->SetArgValue(kClassIdArgument, classId);
    m->SetArgValue(kListSizeArgument, maximum);
    m->SetArgValue(kReferenceArgument, mpReferentEntity);
    Tableau<BasicEntity*>* answer = m->Exec();
    // The answered table becomes this entity specification's; the table it replaces
    // is deleted unless it was answered again. A null answer is an empty
    // expansion.
    if (answer == mpExpansion)
        return;
    delete mpExpansion;
    mpExpansion = answer != nullptr ? answer : new Tableau<BasicEntity*>();
}

void EntitySpec::SelectInstances(int classId, int maximum)
{
    MetaClass* mc = GetMetaClass(classId);
    if (mc == nullptr || !mc->ExistsInstanceTab())
        return;
    EntitySpecPredicate* selector = MethodAt<EntitySpecPredicate>(kSelector, "EntitySpec::GetMethod");
    if (!selector->HasBodyAssigned())
        NoReturnInstanceProcedure(mpClassName, classId);
    // The table itself: the selector is the model's code, and whatever it
    // does to the class's instances shows in the table at once.
    Tableau<BasicEntity*>& candidates = mc->InstanceTab();
    for (int i = 0; i < candidates.size() && mpExpansion->size() < maximum; ++i) {
        BasicEntity* candidate = candidates[i];
        bool passes = true;
        for (int j = 0; j < mDescValueSpecs.size() && passes; ++j) {
            // A basic entity bears no descriptor to satisfy a value
            // specification with.
            passes = candidate->EntityType() != 0 &&
                     mDescValueSpecs[j]->IsInDomain(static_cast<DescriptedEntity*>(candidate)) != 0;
        }
        if (!passes)
            continue;
        if (mSelectorAssigned) {
            selector->SetArgValue(kCandidateArgument, candidate);
            selector->SetArgValue(kReferenceArgument, mpReferentEntity);
            if (!selector->Exec())
                continue;
        }
        mpExpansion->push_back(candidate);
    }
}

void EntitySpec::CreateEntities(int classId, int maximum)
{
    bool bounded = mQuantificatorId != ALLENT &&
                   (mQuantity >= 1 || Assigned(mQuantityEvaluatorAssigned, kQuantityEvaluator));
    if (!bounded)
        BadQuantitySpecification(classId, mQuantificatorId, mQuantity);
    EntityEntitySpecMethod* instantiator =
        MethodAt<EntityEntitySpecMethod>(kInstantiator, "EntitySpec::GetMethod");
    if (mInstantiatorAssigned && !instantiator->HasBodyAssigned() && maximum > 0)
        NoInstantiationProcedure(mpClassName, classId);
    for (int attempt = 0; attempt < maximum; ++attempt) {
        BasicEntity* e;
        if (mInstantiatorAssigned) {
            instantiator->SetArgValue(kClassIdArgument, classId);
            instantiator->SetArgValue(kReferenceArgument, mpReferentEntity);
            e = instantiator->Exec();
        } else if (mpReferenceClassName[0] != '\0') {
            e = zk_hooks::NewEntity(mpReferenceClassName);
        } else {
            e = zk_hooks::NewEntity(classId);
        }
        if (e == nullptr)
            continue;
        DrawValues(e);
        mpExpansion->push_back(e);
    }
}

void EntitySpec::DrawValues(BasicEntity* e)
{
    for (int i = 0; i < mDescValueSpecs.size(); ++i) {
        DescValueSpec* s = mDescValueSpecs[i];
        int id = s->GetDescId();
        switch (s->GetValueType()) {
        case INT:
            WithDescriptor(e, id)->SetIntValue(id, static_cast<DescIntValueSpec*>(s)->GetValueInDomain());
            break;
        case FLOAT:
            WithDescriptor(e, id)->SetFloatValue(id, static_cast<DescFloatValueSpec*>(s)->GetValueInDomain());
            break;
        case DOUBLE:
            WithDescriptor(e, id)->SetDoubleValue(id, static_cast<DescDoubleValueSpec*>(s)->GetValueInDomain());
            break;
        case STRING:
            WithDescriptor(e, id)->SetStringValue(id, static_cast<DescStringValueSpec*>(s)->GetValueInDomain());
            break;
        case P_ENTITY:
            WithDescriptor(e, id)->SetEntityValue(id, static_cast<DescEntityValueSpec*>(s)->GetValueInDomain());
            break;
        default:
            // Other value types are not drawn.
            break;
        }
    }
}

Tableau<BasicEntity*>* EntitySpec::GetExpansion()
{
    for (int i = mpExpansion->size() - 1; i >= 0; --i) {
        BasicEntity* e = (*mpExpansion)[i];
        if (e != nullptr && e->EntityType() != 0 && static_cast<DescriptedEntity*>(e)->IsEngineManaged())
            mpExpansion->remove(i);
    }
    return mpExpansion;
}

// --- registry ------------------------------------------------------------------------------------

EntitySpec* EntitySpec::GetInstance(int i)
{
    if (i < 0 || i >= mpInstanceTab.size())
        TabIndexOutOfRange(TAB_INDEX_OUT_OF_RANGE, "EntitySpec::GetInstance", mpInstanceTab, i, true);
    return mpInstanceTab[i];
}

void EntitySpec::AddInstance(EntitySpec* s)
{
    mpInstanceTab.push_back(s);
    ++mInstanceNumber;
}

void EntitySpec::RemoveInstance(EntitySpec* s)
{
    int position = GetPosition(mpInstanceTab, s);
    if (position < 0)
        InexistantInstance("EntitySpec::RemoveInstance");
    mpInstanceTab.remove(position);
    --mInstanceNumber;
}
