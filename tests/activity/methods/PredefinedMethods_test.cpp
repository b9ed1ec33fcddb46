/*
 * Checks the layer's predefined method and argument classes against two tables of literals. A
 * second pair of tables is expanded from the layer's own lists, ZA_PREDEFINED_METHODS and
 * ZA_PREDEFINED_ARGUMENTS, and gives each class a function that builds one object of it. The tests
 * walk an expected table and its built table with one index, so the rows must stand in the same
 * order, which the first test verifies. Each object built is compared with its row, in its
 * properties or in the trace text its constructor prints, and then deleted by the test. The last
 * test instead hands attributes and methods to one entity and deletes only that entity.
 */
#include "activity/methods/PredefinedMethods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activity/attributes/PredefinedAttributes.h"
#include "kernel/attributes/Entity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/Teardown.h"
#include "support/ActivityWorld.h"
#include "support/LayerNameRule.h"
#include "support/Report.h"

namespace {

// One method as the layer's tables give it.
struct ExpectedMethod {
    // Compared with ClassSymbol(), and also the index of the method's entry in MethodIdToCharTab.
    int id;
    // The C++ class name as the macro list spells it. It goes into the expected trace text unless
    // the tag already holds the whole text.
    const char* className;
    // What ClassName() must answer, case included. The name table test derives the entry of
    // MethodIdToCharTab from this spelling, so a change here has to agree with that table too.
    const char* name;
    // Compared with ClassType(). A row with answersTrue set must be BOOLEAN here, since its object
    // is then run as an EntityPredicate.
    ValueTypeId result;
    // Compared as a whole vector, so a missing, extra or swapped argument fails.
    std::vector<int> arguments; // ids, in order
    bool answersTrue;           // default body gAlwaysTrue; otherwise none
    // The choice between the two forms is made on the first character alone, in
    // LayerMethodTraceText.
    const char* tag;            // a tag, or the whole text when it starts with "\n"
    // Compared character for character with ClassShortComment(): the slashes, the spacing and the
    // unaccented spelling inside the literal are part of the expected value and must not be tidied
    // here alone.
    const char* comment;
};

// clang-format off
const ExpectedMethod kExpectedMethods[] = {
        {101, "OpeningPredicate", "openingPredicate", BOOLEAN, {}, false, "B E Method", "Doit renvoyer vrai pour que l'activite puisse etre ouverte."},
        {102, "ClosingPredicate", "closingPredicate", BOOLEAN, {}, false, "I E Method", "Doit renvoyer vrai pour que l'activite puisse etre fermee."},
        {103, "MinBegStatePredicate", "minBegStatePredicate", BOOLEAN, {}, false, "B E Method", "L'evolution de l'etat du systeme etant vue comme une horloge qui tourne, // doit retourner vrai si l'instant indique par cette sorte d'horloge // est egal ou posterieur au debut de la fenetre d'ouverture de l'activite."},
        {104, "MaxBegStatePredicate", "maxBegStatePredicate", BOOLEAN, {}, false, "B E Method", "L'evolution de l'etat du systeme etant vue comme une horloge qui tourne, // doit retourner vrai si l'instant indique par cette sorte d'horloge // est posterieur a la fin de la fenetre d'ouverture de l'activite."},
        {105, "SetUserOperationName", "setUserOperationName", VOID, {}, false, "\n+Construction de -setUserOperationName- (V E Method) ", "Methode invoquee lors de l'initialisation du processus d'avancee de l'operation, //de l'activite, donc une fois que celle-ci a ete completement allouee."},
        {106, "UpdateReactivatedSon", "updateReactivatedSon", VOID, {}, false, "V E Method", "Si les conditions d'une nouvelle mise en oeuvre de l'activite iteree // sont satisfaites, ce sera fait avec les proprietes qui lui sont donnees // dans cette fonction."},
        {107, "ModifyInOpenSituation", "modifyInOpenSituation", BOOLEAN, {}, false, "B E Method", "Si l'activite non primitive est ouverte ou en cours et que cette methode// a ete dotee d'un corps, alors la methode de mise a jour de la situation// invoque cette methode avant de s'appliquer recursivement a ses elements.// Doit renvoyer TRUE si et seulement si  ...."},
        {108, "UpdatePrevWhenSonOpen", "updatePrevWhenSonOpen", VOID, {54}, false, "\n+Construction de -updatePrevWhenSonOpen- (V E Method) ", "Methode invoquee lors de l'ouverture d'une activite fille. // Modifie l'activite fille precedente (e.g. la fenetre de fermeture). // Le rang de l'activite ouverte est la valeur de l'argument OPEN_SON_RANK."},
        {109, "UpdateNextWhenSonOpen", "updateNextWhenSonOpen", VOID, {54}, false, "\n+Construction de -updateNextWhenSonOpen- (V E Method) ", "Methode invoquee lors de l'ouverture d'une activite fille. // Modifie l'activite fille suivante (e.g. la fenetre d'ouverture). // Le rang de l'activite ouverte est la valeur de l'argument OPEN_SON_RANK."},
        {110, "UpdatePrevWhenSonClosed", "updatePrevWhenSonClosed", VOID, {55}, false, "\n+Construction de -updatePrevWhenSonClosed- (V E Method) ", "Methode invoquee lors de la fermeture d'une activite fille. // Modifie l'activite fille precedente (e.g. la fenetre de fermeture). // Le rang de l'activite fermee est la valeur de l'argument CLOSED_SON_RANK."},
        {111, "UpdateNextWhenSonClosed", "updateNextWhenSonClosed", VOID, {55}, false, "\n+Construction de -updateNextWhenSonClosed- (V E Method) ", "Methode invoquee lors de la fermeture d'une activite fille. // Modifie l'activite fille suivante (e.g. la fenetre d'ouverture). // Le rang de l'activite fermee est la valeur de l'argument CLOSED_SON_RANK."},
        {115, "StateTransitionProcedure", "stateTransitionProcedure", BOOLEAN, {51, 52, 53, 1, 31, 32, 33}, false, "E Predicate", "Definit l'impact de l'operation sur l'entite operee. // L'entite operee est la valeur de l'argument OPERATION_TARGET. // S'il s'agit d'une operation de transfert, consulter la documentation generale // pour la liste et le sens de la valeur des arguments (source, destination, ...)."},
        {116, "FeasibilityCondition", "feasibilityCondition", BOOLEAN, {}, false, "E Predicate", "Methode invoquee alors que l'activite est ouverte. // Doit renvoyer vrai si l'operation est maintenant faisable."},
        {117, "SetUserUnitSpeed", "setUserUnitSpeed", INT, {}, false, "I E Method", "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur UnitSpeed)."},
        {118, "SetUserIntQuantitySpeed", "setUserIntQuantitySpeed", INT, {}, false, "IE Method", "Calcul de la vitesse de l'operation // (surcharge une eventuelle valeur du descripteur IntQuantitySpeed)."},
        {119, "SetUserFloatQuantitySpeed", "setUserFloatQuantitySpeed", FLOAT, {}, false, "FE Method", "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur FloatQuantitySpeed)."},
        {120, "SetUserTimeSpeed", "setUserTimeSpeed", FLOAT, {}, false, "F E Method", "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur TimeSpeed)."},
        {121, "SetUserStep", "setUserStep", INT, {}, false, "I E Method", "Retourne la longueur du pas de l'operation (en nmbre d'unites de temps simule. // (surcharge une eventuelle valeur du descripteur Step)."},
        {125, "SetUserTransferedIntQuantity", "setUserTransferedIntQuantity", INT, {}, false, "I E Method", "Retourne la quantite totale a transferer par l'activite en jeu. // (surcharge une eventuelle valeur du descripteur TransferQuantityIntValue)."},
        {126, "SetUserTransferedFloatQuantity", "setUserTransferedFloatQuantity", FLOAT, {}, false, "I E Method", "Retourne la quantite totale a transferer par l'activite en jeu. // (surcharge une eventuelle valeur du descripteur TransferQuantityFloatValue)."},
        {128, "InvolvedEntities", "involvedEntities", ENTITY_TAB, {43}, false, "ETab E Method", "Etablit la liste des entites operees par l'operation // (successivement et dans l'ordre de la liste). // La valeur de l'argument CLASS_ID_ARGUMENTS est le symbole de la classe // dont les entites operees doivent etre des instances."},
        {130, "StateRelatedPredicate", "stateRelatedPredicate", BOOLEAN, {}, true, "B E Method", "Doit renvoyer vrai si la contrainte est satisfaite. // Celle-ci porte sur l'etat de la ressource a laquelle la contrainte est attachee. // La ressource est la valeur du descripteur DESCRIBED_RESOURCE de la contrainte.// La contrainte est recuperable  dans le corps de la presente methode par le service DescribedEntity()."},
        {131, "CapacityOfferDemandComparison", "capacityOfferDemandComparison", BOOLEAN, {}, true, "B E Method", "Doit renvoyer vrai si la contrainte de capacite est satisfaite // au vu de la comparaison 'offre/demande' sur la ressource a laquelle // la contrainte est attachee."},
        {132, "HoldingCondition", "holdingCondition", BOOLEAN, {42, 36, 35}, true, "B E Method", "Methode d'une ActivityInconsistencyCondition (AIC),//ou d'une ResourceSharingViolationCondition (RSVC), //ou d'une ActivitiesResourcesInconsistentCommitment (ARIC) // Le corps examine l'etat du systeme et doit renvoyer vrai si et seulement si // l'etat justifie que la contrainte pE soit appliquee lors de l'allocation de //l'activite qui est la valeur de l'argument REFERENCEENTITY_ARGUMENT.// L'argument CANDIDATEENTITYTABVALUE_ARGUMENT est : //  - cas AIC : un ensemble de ressources candidates a l'allocation.//  - autres cas : NULL//L'argument CANDIDATEENTITYVALUE_ARGUMENT est ://  - cas AIC  : l'InstructionAllocation (structuve V) de l'activite//  - cas RSVC : l'InstructionSetAllocation (structuve U) du jeu d'activites//  - cas ARIC : NULL"},
        {133, "SetThisTimeSlotBegValue", "setThisTimeSlotBegValue", INT, {}, false, "Int E Method", ""},
        {134, "SetThisTimeSlotEndValue", "setThisTimeSlotEndValue", INT, {}, false, "Int E Method", ""},
        {135, "SetNextTimeSlotBegValue", "setNextTimeSlotBegValue", INT, {}, false, "Int E Method", ""},
        {138, "GetCriterionValue", "getCriterionValue", FLOAT, {41}, false, "F E Method", "Renvoie la valeur reelle du critere pour une entite // valeur de l'argument CANDIDATEENTITY_ARGUMENT."},
        {140, "IntFutureValueByActivity", "intFutureValueByActivity", INT, {72, 76}, false, "I E Method", "Renvoie la valeur entiere du but apres la realisation d'une activite. // L'activite est la valeur de l'argument SINGLE_ACTIVITY_SET_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT."},
        {141, "FloatFutureValueByActivity", "floatFutureValueByActivity", FLOAT, {72, 76}, false, "I E Method", "Renvoie la valeur reelle du but apres la realisation d'une activite. // L'activite est la valeur de l'argument SINGLE_ACTIVITY_SET_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT."},
        {142, "IntFutureValueByActivityList", "intFutureValueByActivityList", INT, {73, 76}, false, "I E Method", "Renvoie la valeur entiere du but apres la realisation d'une liste d'activites. // La liste est la valeur de l'argument SINGLE_LIST_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT."},
        {143, "FloatFutureValueByActivityList", "floatFutureValueByActivityList", FLOAT, {73, 76}, false, "I E Method", "Renvoie la valeur reelle du but apres la realisation d'une liste d'activites. // La liste est la valeur de l'argument SINGLE_LIST_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT."},
        {145, "BestActivitySetSelector", "bestActivitySetSelector", P_ENTITY, {81, 82}, false, "E E Method", "Choisit (et eventuellement modifie) le meilleur jeu d'activites // parmi des jeux vehicules par l'argument ACTIVITY_SETS_ARGUMENT."},
        {146, "LocalBestActivitySetSelector", "localBestActivitySetSelector", P_ENTITY, {82}, false, "E E Method", "Choisit (et eventuellement modifie) le meilleur jeu d'activites // parmi des jeux vehicules par l'argument ACTIVITY_SETS_ARGUMENT."},
        {147, "CandidateActivitySetSortMethod", "candidateActivitySetSortMethod", VOID, {81, 83}, false, "V E Method", "Ordonne les activites dans le jeu d'activites //vehicule par l'argument ACTIVITY_SET_ARGUMENT."},
        {148, "LocalCandidateActivitySetSortMethod", "localCandidateActivitySetSortMethod", VOID, {83}, false, "V E Method", "Ordonne les activites dans le jeu d'activites //vehicule par l'argument ACTIVITY_SET_ARGUMENT."},
};
// clang-format on

struct ExpectedArgument {
    // Compared with ClassSymbol(), and also the index of the argument's entry in
    // ArgumentIdToCharTab, with id 51 as the exception handled in the name test.
    int id;
    const char* className;
    // Compared with ClassName() case included: id 55 is expected with a capital first letter,
    // unlike the other rows.
    const char* name;
    // Besides being compared with ClassType(), this decides whether the test may read the object
    // as an EntityArgument.
    ValueTypeId type;
    // The text between the parentheses of the construction trace. No row here uses the whole-text
    // form that some methods need.
    const char* tag;
};

// The rows follow the order of ZA_PREDEFINED_ARGUMENTS. Some ids in the methods' argument lists,
// such as 1, 31 or 41, have no row here; they are checked only as ids reported by the methods that
// carry them.
const ExpectedArgument kExpectedArguments[] = {
    {51, "OperationTarget", "opTarget", P_ENTITY, "E Argument"},
    {52, "TransferOperationSource", "transferOperationSource", P_ENTITY, "E Argument"},
    {53, "TransferOperationDestination", "transferOperationDestination", P_ENTITY, "E Argument"},
    {54, "OpenSonRank", "openSonRank", INT, "I Argument"},
    {55, "ClosedSonRank", "ClosedSonRank", INT, "I Argument"},
    {72, "SingleActivitySetArgument", "singleActivitySetArgument", P_ENTITY, "E Argument"},
    {73, "SingleListArgument", "singleListArgument", ENTITY_TAB, "Etab Argument"},
    {76, "TimeDomainArgument", "timeDomainArgument", INTDOMAIN, "IntDomain Argument"},
    {81, "ActivitiesResourcesBlockArgument", "activitiesResourcesBlockArgument", P_ENTITY, "E Argument"},
    {82, "ActivitySetsArgument", "activitySetsArgument", P_ENTITY, "E Argument"},
    {83, "ActivitySetArgument", "activitySetArgument", P_ENTITY, "E Argument"},
};

// One row generated from the layer's method list, the counterpart of an ExpectedMethod row at the
// same index.
struct BuiltMethod {
    int id;
    const char* className;
    // Builds a new object at each call. The caller owns it and releases it with DeleteMethod, so
    // tests share no method object.
    Method* (*make)();
};
// Applied by the list to each of its rows. It keeps the id and the class and drops the other
// columns through the variadic part. For id 101 it gives {101, "OpeningPredicate", a lambda
// returning new OpeningPredicate()} and a comma, so that the rows join into an initialiser list.
// The explicit return type Method* is needed: without it the lambda would return the derived
// pointer type and would not convert to the type of make.
#define ZA_TEST_BUILT_METHOD(Id, Class, ...) {Id, #Class, []() -> Method* { return new Class(); }},
// The array takes its length from the list, so a class added to the layer shows up here by itself
// and the size check then asks for a row in kExpectedMethods.
const BuiltMethod kBuiltMethods[] = {ZA_PREDEFINED_METHODS(ZA_TEST_BUILT_METHOD)};
#undef ZA_TEST_BUILT_METHOD

// The same arrangement for arguments, paired by index with kExpectedArguments.
struct BuiltArgument {
    int id;
    const char* className;
    // Gives a new object that the caller releases with DeleteArgument.
    Argument* (*make)();
};
// Same expansion as for the methods, with Argument* as the common return type.
#define ZA_TEST_BUILT_ARGUMENT(Id, Class, ...) {Id, #Class, []() -> Argument* { return new Class(); }},
// Also sized by the layer's list; a row added there without one in kExpectedArguments fails the
// size check of the first test.
const BuiltArgument kBuiltArguments[] = {ZA_PREDEFINED_ARGUMENTS(ZA_TEST_BUILT_ARGUMENT)};
#undef ZA_TEST_BUILT_ARGUMENT

// Gives the trace text expected from a constructor, up to the address. The trailing space belongs
// to it, because the callers append the object's address directly.
std::string LayerMethodTraceText(const char* className, const char* tag)
{
    // With tag "B E Method", class OpeningPredicate gives a newline and "+Construction de
    // -OpeningPredicate- (B E Method) ". A tag that starts with a newline is returned unchanged
    // and className is ignored: id 105 needs this because its text says setUserOperationName, with
    // a small first letter.
    return tag[0] == '\n' ? std::string(tag) : "\n+Construction de -" + std::string(className) + "- (" + tag + ") ";
}

} // namespace

// GoogleTest builds a new fixture for each test, so the world is constructed before each test body
// and destroyed after it.
class LayerMethods : public ::testing::Test {
protected:
    zk_test::ActivityWorld world;
};

// Establishes that the expected and built tables agree in length and order, which the other tests
// rely on when they use one index for both. After a change to the layer's lists, read a failure
// here first: one row out of place also makes the later comparisons fail.
TEST_F(LayerMethods, EveryMethodClassIsARowOfTheTable)
{
    // ASSERT and not EXPECT: the loop reads both arrays at the same index, and with unequal
    // lengths it could run past the end of the shorter one.
    ASSERT_EQ(std::size(kBuiltMethods), std::size(kExpectedMethods));
    // Fixes the number of method classes, so a row added to both tables still fails until this
    // figure is changed as well.
    ASSERT_EQ(std::size(kExpectedMethods), 36u);
    for (size_t i = 0; i < std::size(kExpectedMethods); ++i) {
        EXPECT_EQ(kBuiltMethods[i].id, kExpectedMethods[i].id);
        EXPECT_STREQ(kBuiltMethods[i].className, kExpectedMethods[i].className);
    }
    // The arguments have no fixed count; only the agreement of the two lengths is required before
    // the loop.
    ASSERT_EQ(std::size(kBuiltArguments), std::size(kExpectedArguments));
    for (size_t i = 0; i < std::size(kExpectedArguments); ++i) {
        EXPECT_EQ(kBuiltArguments[i].id, kExpectedArguments[i].id);
        EXPECT_STREQ(kBuiltArguments[i].className, kExpectedArguments[i].className);
    }
}

// Builds each method in turn and compares everything it reports about itself with its row, then
// runs the default body where the row says there is one.
TEST_F(LayerMethods, EveryMethodHasItsIdNameResultArgumentsBodyAndComment)
{
    for (size_t i = 0; i < std::size(kExpectedMethods); ++i) {
        const ExpectedMethod& x = kExpectedMethods[i];
        // Adds the class name to each failure message in this round, since the checks below are
        // the same for all rows.
        SCOPED_TRACE(x.className);
        Method* m = kBuiltMethods[i].make();
        EXPECT_EQ(m->ClassSymbol(), x.id);
        EXPECT_STREQ(m->ClassName(), x.name);
        // Not a column of the table, because the same answer is required of every method here.
        EXPECT_EQ(m->ObjectClass(), ZK_ENTITY);
        EXPECT_EQ(m->ClassType(), x.result);
        Tableau<Argument*> args = m->ArgumentTab();
        // The ids are gathered first so that one comparison covers count, values and order. For id
        // 115 the result must be 51, 52, 53, 1, 31, 32, 33.
        std::vector<int> ids;
        for (int k = 0; k < args.size(); ++k)
            ids.push_back(args[k]->ClassSymbol());
        EXPECT_EQ(ids, x.arguments);
        EXPECT_STREQ(m->ClassShortComment(), x.comment);
        // Checked in both directions: rows 130, 131 and 132 must come with a body, and the others
        // must come without one.
        EXPECT_EQ(m->HasBodyAssigned(), x.answersTrue);
        if (x.answersTrue) {
            // The cast is unchecked, so answersTrue may be set only for classes derived from
            // EntityPredicate. The test sets neither arguments nor a described entity before the
            // call; the default body has to answer true without them.
            EXPECT_TRUE(static_cast<EntityPredicate*>(m)->Exec());
        }
        DeleteMethod(m);
    }
}

// The counterpart for arguments: id, name and type, and for entity arguments the initial value.
TEST_F(LayerMethods, EveryArgumentHasItsIdNameAndType)
{
    for (size_t i = 0; i < std::size(kExpectedArguments); ++i) {
        const ExpectedArgument& x = kExpectedArguments[i];
        SCOPED_TRACE(x.className);
        Argument* a = kBuiltArguments[i].make();
        EXPECT_EQ(a->ClassSymbol(), x.id);
        EXPECT_STREQ(a->ClassName(), x.name);
        EXPECT_EQ(a->ClassType(), x.type);
        // Only these rows may be cast to EntityArgument; ids 54, 55, 73 and 76 have other value
        // types and are left out.
        if (x.type == P_ENTITY) {
            // A new entity argument holds no entity until one is set.
            EXPECT_EQ(static_cast<EntityArgument*>(a)->GetValue(), nullptr);
        }
        DeleteArgument(a);
    }
}

// Ties the names the classes answer to the id-to-name tables. The spelling is converted by
// NameTableEntryOf, for example opTarget to OP_TARGET, and looked up under the row's id.
TEST_F(LayerMethods, NamesAreTheNameTableEntriesButOperationTarget)
{
    for (const ExpectedMethod& x : kExpectedMethods)
        EXPECT_EQ(zk_test::NameTableEntryOf(x.name), MethodIdToCharTab[x.id]) << x.id;
    // Id 139 has a name but no method class; the end of this test confirms that no row uses it.
    EXPECT_STREQ(MethodIdToCharTab[139], "UTILITY_BY_ACTIVITY_LIST");
    for (const ExpectedArgument& x : kExpectedArguments) {
        // Left out because its name converts to OP_TARGET while the table holds OPERATION_TARGET.
        if (x.id == 51)
            continue;
        EXPECT_EQ(zk_test::NameTableEntryOf(x.name), ArgumentIdToCharTab[x.id]) << x.id;
    }
    // The two checks here pin both sides of the exception, so that if either spelling changes the
    // skip above has to be looked at again.
    EXPECT_STREQ(ArgumentIdToCharTab[51], "OPERATION_TARGET");
    EXPECT_EQ(zk_test::NameTableEntryOf("opTarget"), "OP_TARGET");
    // Named ids without a class.
    const std::pair<int, const char*> named[] = {
        {61, "IN_OUT_ACCESS_MODE"}, {62, "QUANTITY_ID"}, {63, "QUANTITY_OPTION"},
        {64, "QUANTITY_INTEGER_VALUE"}, {65, "QUANTITY_FLOAT_VALUE"}, {71, "ACTIVITY_ARGUMENT"},
        {74, "ACTIVITY_LIST_ARGUMENT"}, {75, "RESOURCE_LIST_ARGUMENT"}};
    // Each of these ids must have its entry in the name table and must not appear as a row. Giving
    // one of them a class means moving it from this list to kExpectedArguments.
    for (auto& [id, name] : named) {
        EXPECT_STREQ(ArgumentIdToCharTab[id], name);
        for (const ExpectedArgument& x : kExpectedArguments)
            EXPECT_NE(x.id, id);
    }
    for (const ExpectedMethod& x : kExpectedMethods)
        EXPECT_NE(x.id, 139);
}

// Each constructor's trace text starts with a newline and none is written after it, so the output
// of a construction stops right after its last address. Golden outputs taken with this trace on
// depend on that.
TEST_F(LayerMethods, UnderTheConstructionTraceNoLineEnds)
{
    // The switch is a global, so it is on for everything built from here until it is set back to 0
    // below.
    g_ZK_TraceNewDelMode = 1;
    for (size_t i = 0; i < std::size(kExpectedMethods); ++i) {
        SCOPED_TRACE(kExpectedMethods[i].className);
        // Declared outside the lambda because the expected text needs the object's address after
        // the capture is over.
        Method* m = nullptr;
        // Only the construction is captured; the deletion at the end of the round comes after the
        // capture and cannot mix into the compared text.
        std::string out = zk_test::CaptureStdout([&] { m = kBuiltMethods[i].make(); });
        std::string expected =
            LayerMethodTraceText(kExpectedMethods[i].className, kExpectedMethods[i].tag) + zk_test::Address(m);
        // Searched for, not compared with the whole output, because other lines stand before it
        // and may follow it.
        size_t at = out.find(expected);
        // Must hold before the position is used: with npos the substr below would start from a
        // meaningless offset.
        ASSERT_NE(at, std::string::npos) << out;
        // The typed base's line first; then only the arguments' lines.
        EXPECT_GT(at, 0u);
        // What follows the method's own line, starting right after its address.
        std::string rest = out.substr(at + expected.size());
        // Calling rfind with position 0 can match only at the very start, so this asks whether the
        // rest begins with another construction line. Starting with the newline also shows that
        // nothing was printed between the address and the next line.
        EXPECT_TRUE(rest.empty() || rest.rfind("\n+Construction de ", 0) == 0) << out;
        // The output cannot be empty here, since the expected text was found in it, so back() is
        // valid.
        EXPECT_NE(out.back(), '\n');
        DeleteMethod(m);
    }
    for (size_t i = 0; i < std::size(kExpectedArguments); ++i) {
        SCOPED_TRACE(kExpectedArguments[i].className);
        Argument* a = nullptr;
        // Same capture as for the methods, but here the argument's own line must be the last thing
        // printed.
        std::string out = zk_test::CaptureStdout([&] { a = kBuiltArguments[i].make(); });
        std::string expected =
            LayerMethodTraceText(kExpectedArguments[i].className, kExpectedArguments[i].tag) + zk_test::Address(a);
        // Guards the subtraction below: the sizes are unsigned, and a shorter output would wrap
        // round to a huge offset for substr.
        ASSERT_GE(out.size(), expected.size()) << out;
        // Compares the tail only, so lines printed earlier in the construction are allowed, while
        // anything after the address fails, a newline included.
        EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
        DeleteArgument(a);
    }
    // Back to 0 before the quiet run, which needs the trace off.
    g_ZK_TraceNewDelMode = 0;
    // Builds and deletes one object of every class, this time with the deletions inside the
    // capture, so destructors are held to silence too.
    std::string quiet = zk_test::CaptureStdout([&] {
        for (const BuiltMethod& b : kBuiltMethods)
            DeleteMethod(b.make());
        for (const BuiltArgument& b : kBuiltArguments)
            DeleteArgument(b.make());
    });
    EXPECT_EQ(quiet, "");
}

// Attributes of each base and methods of each kind on one entity: the entity
// deletes them, their arguments and comments (checked by the sanitized build).
TEST_F(LayerMethods, AnEntityCarryingAttributesAndMethodsIsDeletedClean)
{
    // The methods added below cover the six result types of kExpectedMethods and, through their
    // argument lists, the four value types of kExpectedArguments, so the deletion passes through
    // each kind.
    auto* carrier = new Entity();
    carrier->AddConstantDescriptor(new AllocationPriorityDegree());
    carrier->AddConstantDescriptor(new AchievementDegreeIncrement());
    carrier->AddConstantDescriptor(new AllocationAttribute());
    carrier->AddConstantDescriptor(new ActivityListAttribute());
    carrier->AddConstantDescriptor(new ObjectEntitySpecAttribute());
    carrier->AddVariableDescriptor(new MinBegDate());
    carrier->AddVariableDescriptor(new AchievementDegree());
    carrier->AddVariableDescriptor(new AllocatedOperation());
    carrier->AddVariableDescriptor(new GoalList());
    carrier->AddVariableDescriptor(new OperationClassName());
    carrier->AddMethod(new StateTransitionProcedure());
    carrier->AddMethod(new UpdatePrevWhenSonOpen());
    carrier->AddMethod(new SetUserUnitSpeed());
    carrier->AddMethod(new SetUserTimeSpeed());
    carrier->AddMethod(new InvolvedEntities());
    carrier->AddMethod(new BestActivitySetSelector());
    carrier->AddMethod(new IntFutureValueByActivityList());
    // Writes and reads back one value by its id, without naming the descriptor object that carries
    // it.
    carrier->SetIntValue(197, 10);
    EXPECT_EQ(carrier->GetIntValue(197), 10);
    // The test never sets 27, so 99 is a value present from construction.
    EXPECT_EQ(carrier->GetIntConstValue(27), 99);
    // The seven arguments of row 115 are still there once the method belongs to an entity.
    EXPECT_EQ(carrier->GetMethod(115)->ArgumentTab().size(), 7);
    // The only deletion in this test. The descriptors and methods now belong to the entity, and
    // deleting one of them here as well would free it twice.
    DeleteEntity(carrier);
}
