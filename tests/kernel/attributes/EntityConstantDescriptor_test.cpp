// Entity-valued descriptors: the value classes, shared by the four classes
// (constant and variable, one entity and a table), then what the constants
// do on their own: the entity domain, the table's whole-value test, the
// defaults, texts, copies and traces.

#include "kernel/attributes/EntityConstantDescriptor.h"

#include "kernel/attributes/EntityVariableDescriptor.h"
#include "support/Report.h"
#include "support/ValueClassWorld.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace entity_constant_test {

using zk_test::VC_DRILL;
using zk_test::VC_LATHE;
using zk_test::VC_MACHINE;
using zk_test::VC_MINI_LATHE;
using zk_test::VC_STRANGER;

// What a caller offers each class: one entity set, or one entity added.
void Offer(EntityConstantDescriptor* d, BasicEntity* e) { d->SetValue(e); }
void Offer(EntityVariableDescriptor* d, BasicEntity* e) { d->SetValue(e); }
// The two table classes are offered a single entity through AddValueElement, which tests that
// entity itself; their SetValue takes a whole table instead. Overload resolution on the static
// type of d picks the right call, so the typed tests can write Offer(d, e) for each of the four
// classes.
void Offer(EntityTabConstantDescriptor* d, BasicEntity* e) { d->AddValueElement(e); }
void Offer(EntityTabVariableDescriptor* d, BasicEntity* e) { d->AddValueElement(e); }

// The report of an entity refused by the value classes.
std::string Refused(Descriptor* d, const char* name)
{
    // Besides the entity's name, only the word for constant or variable changes between the four
    // classes, so one text serves them all. The domain reads NULL because the typed tests never
    // give a descriptor a domain. The name must not be null, since it is appended to a
    // std::string.
    return std::string("\n!!! Affectation de valeur 'entité' hors domaine, \n!!! pour le descripteur ") +
           (d->IsConstant() ? "constant" : "variable") + " 'owner'\n!!! valeur : " + name +
           "\n!!! domaine : NULL";
}

template <class D>
class EntityValueClasses : public zk_test::ValueClassWorld {
protected:
    // The descriptor is deleted while the world is still open, and the base TearDown comes last.
    void TearDown() override
    {
        delete d;
        ValueClassWorld::TearDown();
    }
    // This initializer runs when the fixture is constructed, that is before SetUp, so building the
    // descriptor may not depend on anything SetUp prepares.
    D* d = new D(50, "owner");
};

using EntityValuedClasses = ::testing::Types<EntityConstantDescriptor, EntityVariableDescriptor,
                                             EntityTabConstantDescriptor, EntityTabVariableDescriptor>;
TYPED_TEST_SUITE(EntityValueClasses, EntityValuedClasses);

// The same fixture for the cases that end the run.
template <class D>
class EntityValueClassesDeathTest : public EntityValueClasses<D> {
};
// GoogleTest runs suites whose name ends in DeathTest ahead of the others. A typed fixture has to
// be registered under its own name, hence the second registration with the same type list.
TYPED_TEST_SUITE(EntityValueClassesDeathTest, EntityValuedClasses);

TYPED_TEST(EntityValueClassesDeathTest, ClassesDecideWhatIsAccepted)
{
    struct Case {
        const char* what;
        // An empty list leaves the descriptor without any class, and then even the stranger is
        // accepted. With several classes, matching one of them is enough: the drill fails against
        // the lathe alone and passes against lathe and drill.
        std::vector<int> classes; // ValueClassId of the first, AddValueClassId of the others
        BasicEntity* offered;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"no class: any entity", {}, this->stranger, true},
        {"no class: null", {}, nullptr, true},
        {"machine: a lathe", {VC_MACHINE}, this->lathe, true},
        {"machine: null", {VC_MACHINE}, nullptr, true},
        {"machine: an unrelated entity", {VC_MACHINE}, this->stranger, false},
        {"lathe: a drill", {VC_LATHE}, this->drill, false},
        {"lathe, drill: a drill", {VC_LATHE, VC_DRILL}, this->drill, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh descriptor, because ValueClassId may be called once only on a
        // given descriptor and classes added by one row would still be held in the next.
        TypeParam* d = new TypeParam(50, "owner");
        for (std::size_t i = 0; i < c.classes.size(); ++i)
            i == 0 ? d->ValueClassId(c.classes[i]) : d->AddValueClassId(c.classes[i]);
        // Both queries answer an int, and they must stay exact opposites: 0 and 1 for an accepted
        // entity, 1 and 0 for a refused one.
        EXPECT_EQ(d->IsOutOfDomain(c.offered), c.accepted ? 0 : 1);
        EXPECT_EQ(d->IsInDomain(c.offered), c.accepted ? 1 : 0);
        if (c.accepted) {
            // Nothing is asserted after an accepted offer: a refusal would end the run, so getting
            // past this line is the check.
            Offer(d, c.offered);
        } else {
            ZK_EXPECT_FATAL_REPORT(Offer(d, c.offered), "OutOfEntityDomain",
                                   Refused(d, c.offered->InstanceName()));
        }
        delete d;
    }
}

TYPED_TEST(EntityValueClassesDeathTest, ValueClassIdSetsTheFirstClassOnly)
{
    this->d->ValueClassId(VC_LATHE);
    EXPECT_EQ(this->d->GetValueClassId(), VC_LATHE);
    // The second call is reported even though it names the class already held: what counts is that
    // a first class exists, not that the new one differs.
    ZK_EXPECT_FATAL_REPORT(this->d->ValueClassId(VC_LATHE), "MisuseValueClassId",
                           "\n!!! Définition par ValueClassId(11) de la classe des valeurs du descripteur 'owner',");
}

TYPED_TEST(EntityValueClassesDeathTest, AddedClassesNeedACommonAncestorWithEveryHeldOne)
{
    // AddValueClassId also works as the first call, without ValueClassId before it. The lathe is
    // then added twice and appears twice, so the table ends with four entries in call order;
    // duplicates are not merged.
    this->d->AddValueClassId(VC_LATHE); // no class held: appended
    this->d->AddValueClassId(VC_DRILL);
    this->d->AddValueClassId(VC_MINI_LATHE);
    this->d->AddValueClassId(VC_LATHE); // held already: appended again
    Tableau<int> held = this->d->ValueClassIdTab();
    EXPECT_EQ(this->Items(&held),
              (std::vector<int>{VC_LATHE, VC_DRILL, VC_MINI_LATHE, VC_LATHE}));
    ZK_EXPECT_FATAL_REPORT(this->d->AddValueClassId(VC_STRANGER), "MisuseAddValueClassId",
                           "\n!!! Ajout par AddValueClassId(30) d'une classe de valeurs pour le descripteur 'owner',");
}

TYPED_TEST(EntityValueClassesDeathTest, FirstClassOfNoneIsAnIndexError)
{
    // The report names the concrete class, so the expected text is put together from two queries.
    // For a table variable, ClassType differs from P_ENTITY and IsConstant is 0, which gives
    // "EntityTabVariableDescriptor".
    std::string where = this->d->ClassType() == P_ENTITY ? "Entity" : "EntityTab";
    where += this->d->IsConstant() ? "ConstantDescriptor" : "VariableDescriptor";
    ZK_EXPECT_FATAL_REPORT(this->d->GetValueClassId(), "TabIndexOutOfRange",
                           "\n!!! Dans '" + where + "::GetValueClassId', accès à l'indice 0 d'un tableau de 0 élément(s)");
}

TYPED_TEST(EntityValueClasses, CopyHasTheClassesAndCountsOnce)
{
    this->d->ValueClassId(VC_LATHE);
    // Constants and variables are counted apart. Adding the two counters lets the same test serve
    // the four classes, and comparing with a baseline makes it independent of descriptors built
    // earlier, such as the fixture's own.
    int constants = Descriptor::getNbConstC() + Descriptor::getNbConstV();
    int destroyed = Descriptor::getNbDestC() + Descriptor::getNbDestV();
    TypeParam* copy = new TypeParam(*this->d);
    EXPECT_EQ(copy->GetValueClassId(), VC_LATHE);
    EXPECT_EQ(copy->ClassSymbol(), 50);
    EXPECT_EQ(copy->DescribedEntity(), nullptr);
    delete copy;
    // The copy must raise the total by exactly one, and its deletion likewise; a copy constructor
    // that counted in more than one of its base classes would break this.
    EXPECT_EQ(Descriptor::getNbConstC() + Descriptor::getNbConstV(), constants + 1);
    EXPECT_EQ(Descriptor::getNbDestC() + Descriptor::getNbDestV(), destroyed + 1);
}

// --- one entity: the entity domain ---------------------------------------------------

class EntityConstant : public zk_test::ValueClassWorld {
protected:
    void TearDown() override
    {
        delete owner;
        ValueClassWorld::TearDown();
    }
    EntityConstantDescriptor* owner = new EntityConstantDescriptor(50, "owner");
};
using EntityConstantDeathTest = EntityConstant;

TEST_F(EntityConstant, StartsEmptyAndStoresWithoutOwning)
{
    EXPECT_EQ(owner->GetEntityValue(), nullptr);
    EXPECT_EQ(owner->GetDefaultValue(), nullptr);
    EXPECT_EQ(owner->GetEntityDomain(), nullptr);
    EXPECT_EQ(owner->ClassType(), P_ENTITY);
    EXPECT_EQ(owner->IsConstant(), 1);
    // SetDefaultValue leaves the current value alone until SetToDefaultValue() copies the default
    // into it. The overload with an argument does both at once: with the lathe, the default and
    // the value change together.
    owner->SetDefaultValue(drill);
    owner->SetToDefaultValue();
    EXPECT_EQ(owner->GetEntityValue(), drill);
    owner->SetToDefaultValue(lathe);
    EXPECT_EQ(owner->GetDefaultValue(), lathe);
    EXPECT_EQ(owner->GetEntityValue(), lathe);
}

TEST_F(EntityConstantDeathTest, TheDomainAloneDecides)
{
    owner->ValueClassId(VC_MACHINE);
    // SetSubDomain creates the domain: operator IN, tied to the descriptor's own id 50, holding
    // the lathe. From here on the machine class no longer decides what is accepted.
    owner->SetSubDomain(lathe);
    ASSERT_NE(owner->GetEntityDomain(), nullptr);
    EXPECT_EQ(owner->GetEntityDomain()->GetRelationalOperator(), IN);
    EXPECT_EQ(owner->GetEntityDomain()->GetDescId(), 50);
    owner->SetValue(lathe);
    // Null passes although the domain holds only the lathe, just as it passes the value classes
    // when there is no domain.
    owner->SetValue(nullptr);
    EXPECT_EQ(owner->IsInDomain(drill), 0);
    EXPECT_EQ(owner->IsInDomain(nullptr), 1);
    // The drill is a machine, but not in the domain; the report lists the
    // domain's entities by address.
    ZK_EXPECT_FATAL_REPORT(owner->SetValue(drill), "OutOfEntityDomain",
                           "\n!!! valeur : d1\n!!! domaine : (" + zk_test::Address(lathe) + ") ");
    // The drill joins the existing domain, so the offer refused just above now succeeds.
    owner->AddSubDomain(drill);
    owner->SetValue(drill);
    EXPECT_EQ(owner->GetEntityValue(), drill);
}

TEST_F(EntityConstantDeathTest, SubDomainsMustLieInTheValueClasses)
{
    // A descriptor without classes accepts any entity as its value, yet it refuses any sub-domain
    // entity: at least one value class must be set before a domain is built.
    ZK_EXPECT_FATAL_REPORT(owner->SetSubDomain(lathe), "OutOfEntityDomain",
                           "\n!!! valeur : l1\n!!! domaine : NULL");
    owner->ValueClassId(VC_LATHE);
    ZK_EXPECT_FATAL_REPORT(owner->AddSubDomain(drill), "OutOfEntityDomain", "\n!!! valeur : d1");
    // Without a domain, AddSubDomain makes one.
    owner->AddSubDomain(lathe);
    ASSERT_NE(owner->GetEntityDomain(), nullptr);
    EXPECT_EQ(owner->IsOutOfDomain(lathe), 0);
}

TEST_F(EntityConstant, CopyHasItsOwnDomain)
{
    owner->ValueClassId(VC_MACHINE);
    owner->SetSubDomain(lathe);
    owner->SetValue(lathe);
    // The drill is taken as the default although the domain holds only the lathe: setting a
    // default is not checked against the domain.
    owner->SetDefaultValue(drill);
    EntityConstantDescriptor copy(*owner);
    EXPECT_EQ(copy.GetEntityValue(), lathe);
    EXPECT_EQ(copy.GetDefaultValue(), drill);
    ASSERT_NE(copy.GetEntityDomain(), nullptr);
    EXPECT_NE(copy.GetEntityDomain(), owner->GetEntityDomain());
    // The copy points to the same entities but has a domain object of its own. Adding the drill
    // here widens the copy's domain to lathe and drill, while the source's still refuses the
    // drill.
    copy.AddSubDomain(drill);
    EXPECT_EQ(owner->IsInDomain(drill), 0);
    EXPECT_EQ(copy.IsInDomain(drill), 1);

    // Assignment does less than copy construction: the value comes over and the domain is not
    // shared, but the target keeps its own default (null) and its own symbol, 51.
    EntityConstantDescriptor assigned(51, "other");
    assigned = *owner;
    EXPECT_EQ(assigned.GetEntityValue(), lathe);
    EXPECT_EQ(assigned.GetDefaultValue(), nullptr); // the default is not assigned
    EXPECT_NE(assigned.GetEntityDomain(), owner->GetEntityDomain());
    EXPECT_EQ(assigned.ClassSymbol(), 51);
}

// --- a table of entities -------------------------------------------------------------------

class EntityTabConstant : public zk_test::ValueClassWorld {
protected:
    void TearDown() override
    {
        delete crew;
        ValueClassWorld::TearDown();
    }
    std::vector<BasicEntity*> Value() const
    {
        // Copying the entries into a vector lets a test compare the whole value at once, order and
        // null entries included.
        return Items(crew->GetEntityTabValue());
    }
    EntityTabConstantDescriptor* crew = new EntityTabConstantDescriptor(60, "crew");
};
using EntityTabConstantDeathTest = EntityTabConstant;

TEST_F(EntityTabConstantDeathTest, WholeTableIsTestedOnItsFirstEntityOnly)
{
    crew->ValueClassId(VC_LATHE);
    // Only entry 0 is tested against the classes, so the stranger gets in behind the lathe, and
    // the same two entities in the other order are refused. AddValueElement and SetValueElement
    // test the entity they are given, whatever its position.
    crew->SetValue(NewTable({lathe, stranger}));
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{lathe, stranger}));
    ZK_EXPECT_FATAL_REPORT(crew->AddValueElement(stranger), "OutOfEntityDomain", "\n!!! valeur : s1");
    ZK_EXPECT_FATAL_REPORT(crew->SetValueElement(stranger, 0), "OutOfEntityDomain", "\n!!! valeur : s1");
    ZK_EXPECT_FATAL_REPORT(crew->SetValue(NewTable({stranger, lathe})), "OutOfEntityDomain",
                           "\n!!! valeur : s1");
}

TEST_F(EntityTabConstantDeathTest, ElementsAreAddedOnceAndNullOnce)
{
    crew->AddValueElement(lathe);
    crew->AddValueElement(lathe);
    crew->AddValueElement(nullptr);
    crew->AddValueElement(nullptr);
    // The descriptor's own table is the source here. Both of its entries are already held, so
    // nothing is appended and the value stays lathe, null.
    crew->AddValueElements(crew->GetEntityTabValue());
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{lathe, nullptr}));
    // Index 1 held the null entry, so the value becomes lathe, drill. Removing the lathe then
    // closes the gap and moves the drill to index 0.
    crew->SetValueElement(drill, 1);
    EXPECT_EQ(crew->GetValueElement(1), drill);
    crew->RemoveValue(lathe);
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{drill}));
    crew->ClearValues();
    EXPECT_TRUE(Value().empty());
    // ClearValues empties the table but keeps it, so the report speaks of a table of 0 elements; a
    // missing table has a report of its own.
    ZK_EXPECT_FATAL_REPORT(crew->GetValueElement(0), "TabIndexOutOfRange",
                           "\n!!! Dans 'EntityTabConstantDescriptor::GetValueElement', accès à l'indice 0 d'un tableau de 0 élément(s)");
    ZK_EXPECT_FATAL_REPORT(crew->SetValueElement(drill, 3), "TabIndexOutOfRange",
                           "\n!!! Dans 'EntityTabConstantDescriptor::SetValueElement', accès à l'indice 3");
}

TEST_F(EntityTabConstant, DefaultTableIsCopiedIntoTheValue)
{
    // The default becomes the given table and the value becomes a separate copy of it. Adding the
    // drill therefore leaves the default at one entity, and going back to the default drops the
    // drill again.
    crew->SetToDefaultValue(NewTable({lathe}));
    crew->AddValueElement(drill);
    EXPECT_EQ(crew->GetDefaultValue()->size(), 1);
    crew->SetToDefaultValue();
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{lathe}));
    EXPECT_NE(crew->GetEntityTabValue(), crew->GetDefaultValue());
    // A new default of two entities does not reach the value, which stays at the lathe until
    // SetToDefaultValue is called.
    crew->SetDefaultValue(NewTable({drill, lathe}));
    EXPECT_EQ(crew->GetDefaultValue()->size(), 2);
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{lathe}));
}

TEST_F(EntityTabConstantDeathTest, WithoutATableReadsAsEmpty)
{
    // Null is accepted as the whole value and leaves the descriptor without a table. Removing and
    // clearing then do nothing, reading an element is reported, and adding an element makes a new
    // table.
    crew->SetValue(nullptr);
    EXPECT_EQ(crew->GetEntityTabValue(), nullptr);
    EXPECT_EQ(crew->ValueToString(), "no_name");
    crew->RemoveValue(lathe);
    crew->ClearValues();
    ZK_EXPECT_FATAL_REPORT(crew->GetValueElement(0), "TabIndexOutOfRange", "d'un tableau inexistant.");
    crew->AddValueElement(lathe);
    EXPECT_EQ(Value(), (std::vector<BasicEntity*>{lathe}));
}

TEST_F(EntityTabConstant, CopyHasTablesOfItsOwnWithTheSameEntities)
{
    crew->SetValue(NewTable({lathe, drill}));
    crew->SetDefaultValue(NewTable({drill}));
    EntityTabConstantDescriptor copy(*crew);
    EXPECT_NE(copy.GetEntityTabValue(), crew->GetEntityTabValue());
    EXPECT_NE(copy.GetDefaultValue(), crew->GetDefaultValue());
    EXPECT_TRUE(copy.GetEntityTabValue()->sameElements(*crew->GetEntityTabValue()));
    EXPECT_TRUE(copy.GetDefaultValue()->sameElements(*crew->GetDefaultValue()));
    copy.ClearValues();
    EXPECT_EQ(crew->GetEntityTabValue()->size(), 2);

    EntityTabConstantDescriptor assigned(61, "other");
    assigned = *crew;
    EXPECT_NE(assigned.GetEntityTabValue(), crew->GetEntityTabValue());
    EXPECT_TRUE(assigned.GetEntityTabValue()->sameElements(*crew->GetEntityTabValue()));
    // As with the single entity, assignment does not carry the default over: the drill in the
    // source's default is absent, and the target still has its own empty table rather than null.
    EXPECT_TRUE(assigned.GetDefaultValue()->empty());
}

TEST_F(EntityTabConstant, SizedConstructorStartsEmpty)
{
    // The 8 adds no elements: the table exists and is empty.
    EntityTabConstantDescriptor sized(true, 8);
    EXPECT_TRUE(sized.GetEntityTabValue()->empty());
    EXPECT_EQ(sized.ClassType(), ENTITY_TAB);
}

// --- value texts --------------------------------------------------------------------------------

TEST_F(EntityTabConstant, ValueTexts)
{
    EntityConstantDescriptor one(50, "one");
    EntitySpecConstantDescriptor spec(52, "spec");
    struct Case {
        const char* what;
        std::function<void()> change;
        Descriptor* d;
        std::string text;
    };
    // The rows build on one another and must run in this order. The null entry is added to the
    // table of the previous row, so its empty name and its blank follow "l1 d1 " and give two
    // blanks at the end.
    std::vector<Case> cases = {
        {"no entity", [] {}, &one, "no_name"},
        {"an entity", [&] { one.SetValue(lathe); }, &one, "l1"},
        {"an empty table", [] {}, crew, "no_name"},
        {"a table", [&] { crew->SetValue(NewTable({lathe, drill})); }, crew, "l1 d1 "},
        {"a null entry", [&] { crew->AddValueElement(nullptr); }, crew, "l1 d1  "},
        {"a specification", [] {}, &spec, ""},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(c.d->ValueToString(), c.text) << c.what;
        // The buffer starts with other text so that an empty result has to be written, not just
        // left alone: for the specification, the first character must become the terminator.
        char buffer[Descriptor::kValueTextBufferSize] = "untouched";
        c.d->ValueToString(buffer);
        EXPECT_EQ(std::string(buffer), c.text) << c.what;
    }
}

TEST_F(EntityTabConstant, BufferTextIsCutToTheCallersSize)
{
    // 120 names of 4 letters and a blank: 600 bytes in the whole text.
    std::vector<BasicEntity*> many;
    for (int i = 0; i < 120; ++i)
        many.push_back(Make({VC_MACHINE}, ("m" + std::to_string(100 + i)).c_str()));
    for (BasicEntity* e : many)
        crew->AddValueElement(e);
    EXPECT_EQ(crew->ValueToString().size(), 600u);
    // Eight spare bytes filled with 'x' sit behind the size the callee may use. The cut text takes
    // 499 characters with its terminator at index 499, so index 500 must still hold an 'x'; the
    // std::string form is not cut.
    char buffer[Descriptor::kValueTextBufferSize + 8];
    memset(buffer, 'x', sizeof buffer);
    static_cast<Descriptor*>(crew)->ValueToString(buffer);
    EXPECT_EQ(strlen(buffer), 499u);
    EXPECT_EQ(std::string(buffer), crew->ValueToString().substr(0, 499));
    EXPECT_EQ(buffer[500], 'x');
    // The descriptor is left holding these pointers until TearDown, so nothing after this loop may
    // read its value.
    for (BasicEntity* e : many)
        delete e;
}

// --- traces ---------------------------------------------------------------------------------

TEST(EntityConstantTrace, EachConstructorWritesItsLine)
{
    g_ZK_TraceNewDelMode = 1;
    // The pointers live outside the lambdas because the expected lines contain each object's
    // address, known only after construction.
    EntityConstantDescriptor* named = nullptr;
    EntityTabConstantDescriptor* sized = nullptr;
    EntitySpecConstantDescriptor* byId = nullptr;
    EntityConstantDescriptor* copy = nullptr;
    std::string a = zk_test::CaptureStdout([&] { named = new EntityConstantDescriptor(7, "owner"); });
    std::string b = zk_test::CaptureStdout([&] { sized = new EntityTabConstantDescriptor(true, 4); });
    std::string c = zk_test::CaptureStdout([&] { byId = new EntitySpecConstantDescriptor(9); });
    std::string d = zk_test::CaptureStdout([&] { copy = new EntityConstantDescriptor(*named); });
    std::string e = zk_test::CaptureStdout([&] { delete copy; });
    // The switch is global, so it goes back to 0 before the remaining deletions; otherwise they
    // and later tests would write traces too.
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(a, "\n+Construction du -ECD- owner\" " + zk_test::Address(named));
    EXPECT_EQ(b, "\n+Construction de -ETabCD- " + zk_test::Address(sized));
    EXPECT_EQ(c, "\n+Construction de -ESpecCD- " + zk_test::Address(byId) + " (classe 9)");
    EXPECT_EQ(d, "\n++copy construction de -ECD- " + zk_test::Address(copy) + " <- " + zk_test::Address(named));
    // The copy is already deleted here, so its address may be printed but the object may not be
    // read.
    EXPECT_EQ(e, "\n-Destruction du descripteur " + zk_test::Address(copy) + " (owner)");
    delete named;
    delete sized;
    delete byId;
}

} // namespace entity_constant_test
