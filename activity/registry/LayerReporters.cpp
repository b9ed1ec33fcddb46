// Compiled with UTF-8 as execution character set: the texts of these
// reporters are UTF-8 bytes, unlike the rest of the layer and the kernel.

#include "activity/registry/LayerReporters.h"

#include <cstdio>
#include <cstring>

#include "activity/registry/LayerOptions.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/Entity.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/File.h"
#include "kernel/io/OutputSpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityTables.h"

namespace {

// The descriptor id of an operated object's resource entity.
constexpr int kResourceEntity = 89;

// "\n!!!", `before` equal signs, a blank, the name, a blank, `after` equal
// signs.
void Banner(const char* name, int before, int after)
{
    // The leading line break starts the banner on a fresh line, since earlier output on the stream
    // may not have ended its own line.
    fputs("\n!!!", stdout);
    for (int i = 0; i < before; ++i)
        fputc('=', stdout);
    printf(" %s ", name);
    for (int i = 0; i < after; ++i)
        fputc('=', stdout);
}

// The usual banner. Reporters that need another width call the three-argument overload, which also
// takes different counts for the two sides.
void Banner(const char* name)
{
    Banner(name, 14, 14);
}

// Last step of the fatal reporters. They are all declared [[noreturn]], so this call must not come
// back: control returning from such a function is undefined behaviour. Anything a report has to
// write must therefore be written before End.
[[noreturn]] void End()
{
    exitOnException(Z_EXIT_FAILURE);
}

// Writes text with no format interpretation, so a percent sign in a name or a cause comes out as
// it is. The null test is needed because fputs has undefined behaviour on a null pointer.
void Put(const char* text)
{
    fputs(text != nullptr ? text : "(null)", stdout);
}

// The overload is chosen by the argument's static type. StockLevelOutOfBounds relies on this to
// print int and float levels from a single body.
void Put(int value)
{
    printf("%d", value);
}

// A float as the standard stream writes it by default.
void Put(float value)
{
    // %g keeps six significant digits and drops trailing zeros: 1.0f prints as 1, 0.5f as 0.5 and
    // 1234567.0f as 1.23457e+06.
    printf("%g", static_cast<double>(value));
}

// The instance name in a form fit for %s and Put. Both the entity and its name may be null, so a
// reporter can be called with an incomplete object and still deliver its message.
const char* Name(const BasicEntity* e)
{
    return e != nullptr && e->InstanceName() != nullptr ? e->InstanceName() : "(null)";
}

// Same null handling as Name, for the class name. The operation reporters mostly use this one,
// because their message concerns a class of operations rather than one instance.
const char* ClassNameOf(const BasicEntity* e)
{
    return e != nullptr && e->ClassName() != nullptr ? e->ClassName() : "(null)";
}

// Same null handling for a data file's full name; it is a separate function because a File is not
// passed as a BasicEntity here.
const char* FileName(const File* f)
{
    return f != nullptr && f->GetFullName() != nullptr ? f->GetFullName() : "(null)";
}

// The test is for exactly 1: a switch holding 0, 2 or a negative value keeps the warnings silent.
// It is read at each call, so a change during the run takes effect from the next warning.
bool ActivityWarnings()
{
    return gTraceActivityWarnings == 1;
}

// Counterpart of ActivityWarnings on its own switch, so each family of warnings can be turned on
// without the other.
bool ResourceWarnings()
{
    return gTraceResourceWarnings == 1;
}

// The four reports of a specification whose reference class is unknown: the
// kind word says which family of specification it is ("d'opération" ...).
[[noreturn]] void NoInformationForClass(const char* name, const char* kind, Entity* specification,
                                        const char* className)
{
    // The kind is spliced straight after "spécification ", so it must carry its own French article
    // or preposition, as in "d'opération" or "de performer".
    Banner(name);
    Put("\n!!! Recherche infructueuse du symbole de la classe de référence \nde la spécification ");
    Put(kind);
    Put(" '");
    Put(Name(specification));
    // A null class name selects the text for a name that was not given. The overloads without a
    // class name pass null to get here, and a null handed to the other overloads ends in the same
    // text.
    if (className == nullptr) {
        Put("'.\nPas de nom de classe fourni.");
    } else {
        Put("'.\nParce que le nom de classe de référence a été attribué ('");
        Put(className);
        Put("'), \nmais le symbole ne peut être inféré parce qu'aucune instance n'a encore été créée.");
    }
    End();
}

// The four reports of a bound outside a window of a buffered data file.
[[noreturn]] void InvalidBound(const char* name, const char* side, const char* window, const char* limit,
                               File* file, int bound, int allowed)
{
    // The side and the limit must be passed as a matching pair: "inférieure" with "petite",
    // "supérieure" with "grande". With bound 3 and allowed 5 for a lower prediction bound, the
    // text says that '3' is invalid and that the smallest bound admitted is '5'.
    Banner(name);
    Put("\n!!! La borne ");
    Put(side);
    Put(" '");
    Put(bound);
    Put("' est invalide pour une ");
    Put(window);
    Put(" sur le fichier\n!!! '");
    Put(FileName(file));
    Put("'.\n!!! La plus ");
    Put(limit);
    Put(" borne admise est '");
    Put(allowed);
    Put("'.");
    End();
}

// Shared by the two index reports. The window word is printed twice, once for the failing access
// and once for the table that was not sized; scopeSetter is the name of the function the reader is
// told to look at.
[[noreturn]] void InvalidIndex(const char* name, const char* window, const char* scopeSetter, File* file,
                               int index)
{
    Banner(name);
    Put("\n!!! L'indice ");
    Put(index);
    Put(" est invalide pour une ");
    Put(window);
    Put(" sur le fichier\n!!! '");
    Put(FileName(file));
    Put("'.\n!!! Cause possible : la table de ");
    Put(window);
    Put(" n'a pas été dimensionnée par ");
    Put(scopeSetter);
    Put(".");
    End();
}

// The two plan failures: the clock window, the activity and the cause, then
// what the caller adds, then the containers of class activity from the last
// collected to the first. A plan failure ends a run whose state is whole
// (the plan, not the program, went wrong): the output specifications write
// what was recorded so far, as at the end of a run, before the status 1.
[[noreturn]] void PlanFailure(Entity* activity, Entity* origin, const char* cause, bool withOrigin)
{
    Banner("PlanFailure");
    // Read once, so that both ends of the printed window derive from the same clock. The outward
    // bracket after the second number is the French notation for an excluded end.
    int t = pCurrentSim->Clock();
    // The window of the clock, held at the largest clock.
    printf("\n!!! t:[%d %d[ : échec du plan sur l'activité ", t, ClockAfter(t, 1));
    Put(Name(activity));
    Put(" (");
    // ReportAddress does its own writing instead of returning a text, which is why the sentence is
    // cut into separate calls around it.
    ReportAddress(activity);
    Put("),\n    cause : ");
    Put(cause);
    // The flag decides, not the pointer: a caller that gave an origin which happens to be null
    // gets "(null)" in the parentheses rather than no origin at all.
    if (withOrigin) {
        Put(" (");
        Put(Name(origin));
        Put(").\n");
    } else {
        Put("\n");
    }
    // Pushes the activity and the cause out before the containers are walked, so that they are
    // already written if the walk should stop the process.
    fflush(stdout);
    Tableau<BasicEntity*> containers = activity->GetContainerTab(11);
    // Counts down to print in reverse order of collection: with three containers the indices are
    // 2, 1, 0. An empty list starts at -1 and prints nothing.
    for (int i = containers.size() - 1; i >= 0; --i) {
        Put(" ");
        Put(Name(containers[i]));
    }
    fflush(stdout);
    // Has to come before End, which does not return; in the other order the recorded output would
    // not be written. The flush above puts the report out first.
    DisplayAllOutputSpecs();
    End();
}

// One text for integer and real stocks. Level is deduced from three arguments at once, so the
// lower bound, the upper bound and the level must have the same type. The bounds are printed as a
// closed interval, for example [0 10] for a refused level of 12.
template <class Level>
[[noreturn]] void StockLevelOutOfBounds(const char* name, Entity* stock, int descriptor, Level lower, Level upper,
                                        Level level)
{
    Banner(name);
    Put("\n!!! Le niveau '");
    Put(DescIdToString(descriptor));
    Put("' sur le stock '");
    Put(Name(stock));
    Put("'\n    ne peut passer à ");
    Put(level);
    Put("\n    (les valeurs autorisées sont dans [");
    Put(lower);
    Put(" ");
    Put(upper);
    Put("]).");
    End();
}

// The means completes the phrase "par la mise en oeuvre", so callers pass it with its preposition,
// as in "d'une activité primitive".
[[noreturn]] void NoGoalEvaluation(const char* name, Entity* goal, const char* means)
{
    Banner(name);
    Put("\n!!! Pour le but '");
    Put(Name(goal));
    Put("', \n!!! on n'a pas spécifié de fonction d'évaluation de l'atteinte \n!!! par la mise en oeuvre ");
    Put(means);
    Put(".");
    End();
}

} // namespace

// --- plans -----------------------------------------------------------------------

void BadDecisionSystemSpecification(const char* missingKind)
{
    // The missing kind is written last, just before the full stop, so it should be a bare type
    // name without punctuation of its own.
    Banner("BadDecisionSystemSpecification");
    Put("\n!!! Revisiter la spécification du système de production : \n!!! l'objet du type suivant n'a pas pu "
        "être identifié : ");
    Put(missingKind);
    Put(".");
    End();
}

void StrategyNotReadyForInterpretation(Entity* plan)
{
    // Uses a narrower banner than the default, with 12 signs on each side.
    Banner("StrategyNotReadyForInterpretation", 12, 12);
    Put("\n!!! Le plan '");
    Put(Name(plan));
    Put("' n'est pas prêt pour l'interprétation.\n!!! La valeur 1 doit avoir été donnée à son descripteur de nom "
        "readyToRun.");
    End();
}

// Reports a contradiction found by the caller. The state is printed by name and readyToRun as its
// raw number, so that both values can be compared in the message; neither is tested again here.
void PreconditionOnReadyToRun(Entity* plan, C_StateId state, int readyToRun)
{
    Banner("PreconditionOnReadyToRun");
    Put("\n!!! Le plan ");
    ReportAddress(plan);
    Put(" (");
    Put(Name(plan));
    Put(") ");
    Put(" est déclaré prêt à être interprété\n    alors que sa situation est ");
    Put(C_StateIdToChar(state));
    Put(" et que la valeur de READY_TO_RUN est ");
    Put(readyToRun);
    Put(".");
    End();
}

// The four dates are printed exactly as received, in the order earliest then latest for the
// beginning and for the end. A call with 10, 5, 12, 20 gives "début : [10 5]" and "fin : [12 20]",
// which shows at once which interval is inverted.
void BadEarliestLatestDates(Entity* activity, int minBeg, int maxBeg, int minEnd, int maxEnd)
{
    Banner("BadEarliestLatestDates");
    Put("\n!!! Dates incohérentes pour l'activité ");
    ReportAddress(activity);
    Put(" (");
    Put(Name(activity));
    Put(")");
    Put(" : ");
    printf("\n    début : [%d %d]\tfin : [%d %d]", minBeg, maxBeg, minEnd, maxEnd);
    End();
}

// Identifies the activity by both name and address, because several activities may bear the same
// name. The two operation types in the text are fixed words, not read from the activity.
void ActivityWithoutOperatedObjectSpec(Entity* primitiveActivity)
{
    Banner("ActivityWithoutOperatedObjectSpec");
    Put("\n!!! L'activité ");
    Put(Name(primitiveActivity));
    Put(" (");
    ReportAddress(primitiveActivity);
    Put("), ne comporte pas de spécification d'objets opérés,\n    alors que l'opération en jeu est du type "
        "UNIT_GRANULATED_OPERATION ou QUANTITY_GRANULATED_OPERATION.");
    End();
}

// Judges nothing itself: the caller has already found the pair invalid, and both numbers are shown
// unchanged so that an inverted or negative value is visible.
void BadNumberOfReplications(Entity* iteration, int minimum, int maximum)
{
    Banner("BadNumberOfReplications");
    Put("\n!!! Nombres d'itérations invalides pour l'activité itérative '");
    Put(Name(iteration));
    Put("' : ");
    printf("\n    min : %d\tmax : %d;", minimum, maximum);
    End();
}

// Names only the activity that is included too often, not the iterating activities around it;
// those have to be looked up in the plan.
void BadIterationSpecification(Entity* activity)
{
    Banner("BadIterationSpecification");
    Put("\n!!! L'activité ");
    Put(Name(activity));
    Put("(");
    ReportAddress(activity);
    Put(") est incluse dans plus d'une activité itérative : spécification de plan erronnée.");
    End();
}

// The conflict is between the containers of this activity, yet only the activity is printed. Its
// name is what leads the reader to the 'option' activities that disagree.
void ActivityIncludedInDisparateOptional(Entity* activity)
{
    Banner("ActivityIncludedInDisparateOptional");
    Put("\n!!! L'activité '");
    Put(Name(activity));
    Put("' est élément de plusieurs\n!!! activités 'option' qui n'ont pas la même valeur pour 'isOneShot'.");
    End();
}

// The parameters come as old then new, but the sentence puts the new state first ("la nouvelle
// valeur ... ne peut pas succéder à l'ancienne ..."). Both are of the same type, so the compiler
// will not notice if a caller swaps them.
void PreconditionOnState(Entity* activity, C_StateId oldState, C_StateId newState)
{
    Banner("PreconditionOnState");
    Put("\n!!! Modification du descripteur STATE de l'activité ");
    ReportAddress(activity);
    Put(" (");
    Put(Name(activity));
    Put(") ");
    Put(" : la nouvelle valeur ");
    Put(C_StateIdToChar(newState));
    Put(" ne peut pas succéder à l'ancienne ");
    Put(C_StateIdToChar(oldState));
    Put(".");
    End();
}

// Without an origin: passes null together with a false flag, so the parenthesis after the cause is
// left out altogether.
void PlanFailure(Entity* activity, const char* cause)
{
    PlanFailure(activity, nullptr, cause, false);
}

// With an origin: the true flag prints the parenthesis even when the origin is null. The
// four-argument call resolves to the helper in the unnamed namespace, not back to this overload.
void PlanFailure(Entity* activity, Entity* origin, const char* cause)
{
    PlanFailure(activity, origin, cause, true);
}

// The run has ended by itself, its state whole, as at the end of any run:
// the output specifications write what was recorded (the events that did
// run, the plan's steps still waiting), which is what shows that nothing
// started, before the status 1.
void ReadyPlanNeverStarted(const Tableau<BasicEntity*>& plans)
{
    // The clock is written once, ahead of the list, as it is the same for every plan. With an
    // empty list only this heading and the closing advice would appear, so the caller should have
    // at least one plan to report.
    Banner("ReadyPlanNeverStarted");
    printf("\n!!! t = %d, fin de la simulation :", pCurrentSim->Clock());
    for (int i = 0; i < plans.size(); ++i) {
        Put("\n!!! le plan '");
        Put(Name(plans[i]));
        Put("' est prêt, mais aucun événement de mise à jour de la situation (updateSituationEvent) n'a été exécuté "
            "pour lui : il n'a jamais démarré.");
    }
    // The advice is written once after the loop, since the remedy is the same for all the plans
    // listed.
    Put("\n!!! Le cycle de décision démarre au premier updateSituationEvent : EVENT updateSituationEvent, CLOCK "
        "<horloge>, END dans le fichier de la couche, ou un UpdateSituationEvent que le programme du modèle met à "
        "l'agenda.\n");
    // Puts the report out ahead of whatever the output specifications write. Both steps must stay
    // before End, which does not return.
    fflush(stdout);
    DisplayAllOutputSpecs();
    End();
}

// The class is shown as its number in parentheses, unlike in BadEntityResourceClass, which turns
// class numbers into names.
void TransferActivityAssignedWithNotTransferOperation(Entity* primitiveActivity, int operationClass)
{
    Banner("TransferActivityAssignedWithNotTransferOperation");
    printf("\nL'activité de transfert %s est dotée \nd'une spécification d'opération définie par une classe "
           "d'opération (%d) \nqui n'est pas une opération de transfert.\n",
           Name(primitiveActivity), operationClass);
    End();
}

// The old list is a parameter taken by value, while the new one is fetched from the activity at
// the time of the report. The caller therefore has to keep a copy of the list from before its
// loop; passing the current list would print the same names twice.
void ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements(Entity* activity,
                                                                    Tableau<BasicEntity*> oldElements)
{
    Banner("ChangingElementTabOfActivityWithinUpdatingStatusLoopOnElements");
    Put("\n!!! En cours de révision de la situation des éléments de l'activité '");
    Put(Name(activity));
    Put("'\n    la liste de ces éléments a été réduite et son parcours interrompu.\n    Ancienne liste des "
        "éléments : \n    \t");
    // display_names writes the names itself, so the tab that indents them has to be printed
    // beforehand.
    oldElements.display_names();
    Put("\n    Nouvelle liste des éléments : \n    \t");
    activity->GetElementTab().display_names();
    End();
}

// --- specifications -----------------------------------------------------------------

void NoInformationForOperationClass(Entity* s)
{
    // This overload and its three counterparts below pass a null class name, which makes the
    // shared report say that none was supplied.
    NoInformationForClass("NoInformationForOperationClass", "d'opération", s, nullptr);
}
void NoInformationForOperationClass(Entity* s, const char* className)
{
    // The reporter's own name is passed as a text because the banner is printed by the shared
    // function, which serves several reporters.
    NoInformationForClass("NoInformationForOperationClass", "d'opération", s, className);
}
void NoInformationForOperatedObjectClass(Entity* s)
{
    NoInformationForClass("NoInformationForOperatedObjectClass", "d'objet opéré", s, nullptr);
}
void NoInformationForOperatedObjectClass(Entity* s, const char* className)
{
    NoInformationForClass("NoInformationForOperatedObjectClass", "d'objet opéré", s, className);
}
void NoInformationForPerformerClass(Entity* s)
{
    // The kind begins with "de" here and with "d'" above, as French requires before a consonant or
    // a vowel.
    NoInformationForClass("NoInformationForPerformerClass", "de performer", s, nullptr);
}
void NoInformationForPerformerClass(Entity* s, const char* className)
{
    NoInformationForClass("NoInformationForPerformerClass", "de performer", s, className);
}
void NoInformationForOperationResourceClass(Entity* s)
{
    NoInformationForClass("NoInformationForOperationResourceClass", "de ressource d'opération", s, nullptr);
}
void NoInformationForOperationResourceClass(Entity* s, const char* className)
{
    NoInformationForClass("NoInformationForOperationResourceClass", "de ressource d'opération", s, className);
}

// --- operations ---------------------------------------------------------------------

void BadEntityResourceClass(Entity* operation, int expectedClass, int foundClass)
{
    // The parameters are ordered expected then found, whereas the sentence names the found class
    // first. Swapped arguments would compile, both being int, and would invert the message.
    Banner("BadEntityResourceClass");
    Put("\n!!! Lors de l'initialisation de l'exécution de ");
    Put(ClassNameOf(operation));
    Put(", un objet opéré est de la classe ");
    Put(ClassIdToString(foundClass));
    Put(" au lieu de la classe attendue ");
    Put(ClassIdToString(expectedClass));
    End();
}

void BadProportionalityMode(Entity* operation, C_ProportionalityMode mode, const char* function)
{
    Banner("BadProportionalityMode");
    Put("\n!!! Lors du développement d'une spécification de ressource pour l'opération ");
    Put(ClassNameOf(operation));
    Put(",\n    on rencontre le mode de proportionalité ");
    // The mode is shown as its number; the cast makes the choice of the int overload of Put
    // explicit.
    Put(static_cast<int>(mode));
    Put(" incompatible avec la fonction ");
    Put(function);
    End();
}

void BadActivityClosingThreshold(Entity* operation, float threshold)
{
    Banner("BadActivityClosingThreshold");
    Put("\n!!! Tentative d'affectation d'un seuil de fermeture de valeur ");
    // Goes to the float overload, so a threshold of 0.75 is printed as 0.75 and one of 2.0 as 2.
    Put(threshold);
    Put(" pour une opération '");
    Put(ClassNameOf(operation));
    Put("' : cette valeur doit rester 1.0 pour les opérations QUANTITY et TIME.");
    End();
}

// Prints the class name and not the instance name, because a transition procedure is provided by
// the class and concerns all its operations.
void NoStateTransitionProcedure(Entity* operation)
{
    Banner("NoStateTransitionProcedure");
    Put("\n!!! On n'a pas doté la classe d'opérations '");
    Put(ClassNameOf(operation));
    Put("'\n!!! d'une procédure de transition d'état.");
    End();
}

void NoInformationForOperationQuantityDescId(Entity* operation)
{
    Banner("NoInformationForOperationQuantityDescId");
    Put("\n!!! Recherche infructueuse du symbole de la classe du descripteur sur lequel\n    est basé la vitesse de "
        "l'opération ");
    // The instance name is used here, unlike in the neighbouring reports, as the message concerns
    // one operation's QuantityDescriptorId.
    Put(Name(operation));
    Put(".\n    Pas de valeur fournie à QuantityDescriptorId.");
    End();
}

// --- resources and allocation ------------------------------------------------------------

void ResourceNotYetAttachedToARB(Entity* resource)
{
    Banner("ResourceNotYetAttachedToARB");
    Put("\n!!! On recherche le bloc activités-ressources auquel est attachée\n!!! la ressource '");
    Put(Name(resource));
    Put("',\n!!! alors qu'on n'a pas réalisé cet attachement.");
    End();
}

void InstantiateHeterogeneousResourceNotAllowedInAllocation(EntitySpec* specification)
{
    // The long name gets a shorter banner, with 6 signs before it and 7 after it.
    Banner("InstantiateHeterogeneousResourceNotAllowedInAllocation", 6, 7);
    Put("\n!!! La spécification ");
    // The specification must not be null, since it is dereferenced directly here and again for the
    // reference class. A null class name is still covered by Put.
    Put(specification->ClassName());
    Put(" instancie des '");
    Put(ClassIdToString(specification->ReferenceClassId()));
    Put("'.\n    Cela peut provoquer l'attachement interdit d'un composant à deux entités différentes\n    dans la "
        "procédure d'allocation de ressources.\n    Utiliser le mode RETURN_INSTANCES après avoir créé les "
        "instances nécessaires de cette ressource.");
    End();
}

// Prints the class of the resource specification, which is where the name of the entity set's
// class is to be corrected according to the text.
void NullEntitySpecInOperationResourceSpec(Entity* specification)
{
    Banner("NullEntitySpecInOperationResourceSpec");
    Put("\n!!! La spécification de ressources propres '");
    Put(ClassNameOf(specification));
    Put("'\n    ne comporte pas de spécification d'ensemble d'entités (ES) : \n    Cause possible : le nom de la "
        "classe d'ES associé à la spécif. de ressources est erronné.");
    End();
}

void UnexpectedClassIdForInconsistencyCondition(Entity* condition, int classSymbol, const char* kind)
{
    Banner("UnexpectedClassIdForInconsistencyCondition");
    Put("\n!!! La condition d'inconsistance d'une allocation de ressources '");
    Put(Name(condition));
    Put("',\n!!! porte sur une classe d'entité non autorisée '");
    // Printed as the class number, not as a name.
    Put(classSymbol);
    Put("'.\n");
    // The null test has to come before strcmp, which must not receive a null pointer. A null or
    // unknown kind is accepted: the report then ends without a line of advice.
    if (kind != nullptr && strcmp(kind, "activity") == 0)
        Put("!!! Cette classe devrait être une descendante de PrimitiveActivity.\n");
    else if (kind != nullptr && strcmp(kind, "resource") == 0)
        Put("!!! Cette classe devrait être une descendante de Resource.");
    End();
}

void VoidARIC(Entity* constraint)
{
    Banner("VoidARIC");
    Put("\n!!! La contrainte '");
    Put(Name(constraint));
    Put("' n'a pas de contraintes-élément.");
    End();
}

void NoOccurrenceCrossDomain(Entity* constraint)
{
    Banner("NoOccurrenceCrossDomain");
    Put("\n!!! La contrainte '");
    Put(Name(constraint));
    Put("' n'a pas de domaine d'inconsistance.\n");
    End();
}

// Differs from NoOccurrenceCrossDomain in that the domain exists but holds nothing, so it can be
// named too. Name also copes with a null domain.
void VoidOccurrenceCrossDomain(Entity* constraint, Entity* domain)
{
    Banner("VoidOccurrenceCrossDomain");
    Put("\n!!! La contrainte '");
    Put(Name(constraint));
    Put("'\n!!! a un domaine d'inconsistance ('");
    Put(Name(domain));
    Put("') vide.");
    End();
}

// One message covers two causes, a capacity of the wrong type and a capacity not yet given to the
// resource; the reporter receives nothing that would tell them apart.
void BadCapacityId(Entity* resource, int descriptor, const char* operationName)
{
    Banner("BadCapacityId");
    Put("\n!!! L'opération '");
    Put(operationName);
    Put("' sur la ressource ");
    Put(Name(resource));
    Put(" échoue, parce que la capacité de descripteur '");
    Put(DescIdToString(descriptor));
    Put("' n'est pas du bon type, ou bien n'est pas encore attribuée à la ressource.");
    End();
}

void IntegerStockLevelOutOfBounds(Entity* stock, int descriptor, int lower, int upper, int level)
{
    // All three level arguments are int, so Level becomes int and they are printed as whole
    // numbers.
    StockLevelOutOfBounds("IntegerStockLevelOutOfBounds", stock, descriptor, lower, upper, level);
}

void FloatStockLevelOutOfBounds(Entity* stock, int descriptor, float lower, float upper, float level)
{
    // Here Level becomes float and the %g form applies: bounds 0 and 2.5 with a level of 3 read
    // "3" and "[0 2.5]".
    StockLevelOutOfBounds("FloatStockLevelOutOfBounds", stock, descriptor, lower, upper, level);
}

void InexistantResourceCapacity(Entity* multipleCapacity, Entity* resource, int descriptor, const char* procedure)
{
    Banner("InexistantResourceCapacity");
    // The pointer serves only to choose the wording; nothing is read from it. The descriptor is
    // consulted in the second branch alone, so its value does not matter when the capacity is
    // null.
    if (multipleCapacity == nullptr) {
        Put("\n!!! Une capacité multiple n'a pas été trouvée");
    } else {
        Put("\n!!! La capacité portant sur le descripteur de symbole '");
        Put(DescIdToString(descriptor));
        Put("'\nn'a pas été trouvée");
    }
    // Common end of both sentences, which is why neither branch closes its own with a full stop.
    Put(" sur la resource ");
    Put(Name(resource));
    Put("\ndans la procédure '");
    Put(procedure);
    Put("'");
    End();
}

// --- goals ------------------------------------------------------------------------------

void NoGoalEvaluationByActivity(Entity* goal)
{
    NoGoalEvaluation("NoGoalEvaluationByActivity", goal, "d'une activité primitive");
}

void NoGoalEvaluationByActivityList(Entity* goal)
{
    NoGoalEvaluation("NoGoalEvaluationByActivityList", goal, "d'un jeu d'activités primitives");
}

void WeightLatticeTooLarge(int criteria, double nodes, double bytes, double limitBytes)
{
    Banner("WeightLatticeTooLarge");
    // Counts and sizes are doubles printed without decimals, so a number of nodes beyond the range
    // of int can still be shown. Sizes are divided by 1024 * 1024: a limit of 268435456 bytes is
    // printed as 256 Mo.
    printf("\n!!! Le treillis des poids des critères ne peut pas recevoir le critère n° %d :"
           "\n!!! il compterait %.0f noeuds, soit environ %.0f Mo,"
           "\n!!! au-delà des %.0f Mo qu'un treillis peut occuper.",
           criteria, nodes, bytes / (1024.0 * 1024.0), limitBytes / (1024.0 * 1024.0));
    End();
}

// --- buffered data files ------------------------------------------------------------------

void InvalidLowerBoundForPrediction(File* file, int bound, int smallest)
{
    // The four bound reports differ only in their words. The last argument is the nearest admitted
    // value: the smallest for a lower bound, the largest for an upper bound.
    InvalidBound("InvalidLowerBoundForPrediction", "inférieure", "prédiction", "petite", file, bound, smallest);
}
void InvalidUpperBoundForPrediction(File* file, int bound, int largest)
{
    InvalidBound("InvalidUpperBoundForPrediction", "supérieure", "prédiction", "grande", file, bound, largest);
}
void InvalidLowerBoundForMemory(File* file, int bound, int smallest)
{
    InvalidBound("InvalidLowerBoundForMemory", "inférieure", "mémorisation", "petite", file, bound, smallest);
}
void InvalidUpperBoundForMemory(File* file, int bound, int largest)
{
    InvalidBound("InvalidUpperBoundForMemory", "supérieure", "mémorisation", "grande", file, bound, largest);
}

void InvalidIndexForMemory(File* file, int index)
{
    // SetMemoryScope is only a word of the message here; nothing is called.
    InvalidIndex("InvalidIndexForMemory", "mémorisation", "SetMemoryScope", file, index);
}
void InvalidIndexForPrediction(File* file, int index)
{
    InvalidIndex("InvalidIndexForPrediction", "prédiction", "SetPredictionScope", file, index);
}

void NotEnoughRecordsForPredictionInBDFile(File* file)
{
    // A narrower banner with 8 signs on each side, as the reporter's name is long.
    Banner("NotEnoughRecordsForPredictionInBDFile", 8, 8);
    Put("\n!!! Le fichier ");
    Put(FileName(file));
    Put("'\n!!! ne comporte pas assez d'enregistrements pour la réalisation d'une prévision.");
    End();
}

// --- warnings under "-ActWarn" ---------------------------------------------------------------

void NotInUniqueRootPlan(Entity* activity, Tableau<BasicEntity*>* roots)
{
    // The switch is tested before anything else in each warning, so that a silent run neither
    // prints nor touches the arguments. The list, for instance, must be non-null only when the
    // warnings are on.
    if (!ActivityWarnings())
        return;
    Put("\n!!! Les activités suivantes sont en position de plan :\n\t");
    for (int i = 0; i < roots->size(); ++i) {
        Put("'");
        Put(Name((*roots)[i]));
        Put("' ");
    }
    Put("\nc'est-à-dire ne sont éléments d'aucune autre activité.");
    Put("\nSi ces plans correspondent au même ActivityResourcesBlock,");
    Put("\nles lier par un opérateur, ou n'en déclarer qu'un seul.");
    Put("\nAutre cause possible : App_InstallMetaClasses n'a pas été invoqué.");
}

void SpecAttachedToSeveralInstructions(Entity* specification, Entity* activity, Tableau<BasicEntity*>* activities)
{
    if (!ActivityWarnings())
        return;
    // The activity's presence changes the sentence: with one, the warning tells of an attachment
    // being made now, on top of those in the list; without one, it tells of a state already
    // reached.
    if (activity != nullptr)
        printf("\n!!! ATTENTION : on attache la spécification '%s' à l'activité :\n    %s\n    alors qu'elle l'est "
               "déjà à la (ou les) activité(s) suivantes :\n",
               Name(specification), Name(activity));
    else
        printf("\n!!! ATTENTION : la spécification '%s' est attachée à plusieurs activités :\n'", Name(specification));
    Put("    ");
    // The list is dereferenced here, so it must not be null when the warnings are on; it may be
    // empty.
    DisplayEntityNames(*activities);
    Put("\n!!! Possibilité d'effets indésirables si deux de ces activités sont \n    dans la situation 'ouverte' en "
        "même temps");
    Put("\n");
}

// Only a warning, so control returns to the caller, which has to cope with an activity that has no
// operation specification. The counterpart for operated objects ends the run.
void ActivityWithoutOperationSpec(Entity* primitiveActivity)
{
    if (!ActivityWarnings())
        return;
    Put("\n!!! L'activité ");
    Put(Name(primitiveActivity));
    Put(" (");
    ReportAddress(primitiveActivity);
    Put("), ne comporte pas de spécification d'opération.");
}

// Reports that the update came back to a question it was already asking, and returns. Breaking the
// loop is left to the caller.
void UpdateStatusFailedInLoop(C_StateId tested, Entity* activity, C_UpDown direction, Entity* origin)
{
    if (!ActivityWarnings())
        return;
    printf("\n!!! t= %d Le mécanisme de mise à jour de la 'situation' des activités du plan \n    revient sur la "
           "même question, au niveau de l'activité '%s'.\n",
           pCurrentSim->Clock(), Name(activity));
    Put("    Test : ");
    // Only these three states have a text; another value is shown as "?" instead of being passed
    // over.
    Put(tested == WAITING ? "WAITING" : tested == OPEN ? "OPEN" : tested == CLOSED ? "CLOSED" : "?");
    Put("    Direction : ");
    // Compared with numbers because the header declares C_UpDown without its enumerators. Every
    // value other than 0 and 1 is printed as "this".
    Put(direction == 0 ? "down" : direction == 1 ? "up" : "this");
    printf("    Origine : %s", Name(origin));
    Put("\n    La spécification du plan est peut-être incohérente ou simplifiable.");
    Put("\n    Le déroulement du plan peut ne pas correspondre à cette spécification.");
}

// Only describes the situation: the activity is left open and no resource is released here.
void ActivityStillOpenAtSimulationEnd(Entity* activity)
{
    if (!ActivityWarnings())
        return;
    Put("\n!!! L'activité '");
    Put(Name(activity));
    Put("' est encore ouverte en fin de simulation. !!!");
    Put("\n!!! Des entités éventuellement instanciées par le moteur de simulation lors\n!!! de l'allocation de "
        "ressources peuvent ne pas avoir été désallouées par\n!!! celui-ci. On recommande de gérer la fermeture "
        "par le code de l'application.\n");
}

void NonElementTransferActivityFromNotCapacitatedResource(Tableau<BasicEntity*>* operatedObjects)
{
    if (!ActivityWarnings())
        return;
    Put("\n!!! Transfert à partir d'une source qui n'est pas une ressource à capacité : \n    cas non prévu d'un "
        "transfert qui ne porte pas sur les éléments.\n    L'opération est supposée pouvoir être faite et on ne "
        "vérifie pas \n    si la valeur du descripteur concerné est supérieure à la valeur requise.\n!!! Objets "
        "opérés : ");
    Put("(");
    // Objects without a resource to show are skipped silently. With a null object, one lacking the
    // descriptor and one whose resource is named R1, the output is "(R1 )"; if none qualifies it
    // is "()".
    for (int i = 0; i < operatedObjects->size(); ++i) {
        BasicEntity* o = (*operatedObjects)[i];
        // This test must precede the cast below, because static_cast makes no check at run time:
        // an object that is not a DescriptedEntity would be read wrongly.
        if (o == nullptr || o->EntityType() == 0)
            continue;
        const DescriptedEntity* d = static_cast<const DescriptedEntity*>(o);
        // A negative position means that the object has no such constant descriptor, so it is
        // passed over before its value is requested.
        if (d->GetConstantDescriptorPosition(kResourceEntity) < 0)
            continue;
        BasicEntity* resource = d->GetBasicEntityConstValue(kResourceEntity);
        // The descriptor can exist while its value is still null; such an object is left out
        // rather than listed as "(null)".
        if (resource != nullptr) {
            Put(Name(resource));
            Put(" ");
        }
    }
    Put(")");
    Put("\n");
}

// The address is cut to its low 32 bits to match %x, which takes an unsigned int: a pointer
// 0x7f1234567890 is printed as 34567890. Two objects could thus show the same number.
void PermanentOperationWithMoreThanOneOperatedObject(Entity* operation)
{
    if (!ActivityWarnings())
        return;
    printf("\n!!! L'opération %x (%s) est souhaitée permanente,\n    mais a été spécifiée comme portant sur plus "
           "d'un seul objet opéré.\n",
           Low32(operation), ClassNameOf(operation));
}

// The date is the first parameter but the last value in the format, so the order of the printf
// arguments must follow the text and not the signature.
void InterruptedAtActivityEndDate(int date, Entity* operation)
{
    if (!ActivityWarnings())
        return;
    printf("\n!!! L'opération %x (%s) a été interrompue à la date %d\net avant sa fin parce que la date de fin au "
           "plus tard de l'activité primitive a été atteinte.\n",
           Low32(operation), ClassNameOf(operation), date);
}

// Unlike InterruptedAtActivityEndDate, this one writes the whole pointer through ReportAddress, so
// the two warnings show the same operation's address in different forms.
void InterruptedAtSimulationEndDate(int date, Entity* operation)
{
    if (!ActivityWarnings())
        return;
    Put("\n!!! L'opération ");
    ReportAddress(operation);
    Put(" (");
    Put(ClassNameOf(operation));
    Put(") a été interrompue à la date ");
    Put(date);
    Put("\net avant sa fin parce que la date de fin de la simulation a été atteinte.");
}

// --- warnings under "-RscWarn" ---------------------------------------------------------------

void CapacityCheckingOnDiscreteStateResource(Entity* resource)
{
    if (!ResourceWarnings())
        return;
    // A banner does not always mean that the run ends: this warning and the next print one and
    // then return.
    Banner("CapacityCheckingOnDiscreteStateResource");
    Put("\n!!! On teste la disponibilité lié à la capacité d'une ressource'");
    Put(Name(resource));
    Put("',\n!!! alors que cette ressoure est 'à état discret'.");
}

void DiscreteStateCheckingOnCapacitatedResource(Entity* resource)
{
    if (!ResourceWarnings())
        return;
    Banner("DiscreteStateCheckingOnCapacitatedResource");
    Put("\n!!! On teste la disponibilité lié à l'état discret d'une ressource'");
    Put(Name(resource));
    Put("',\n!!! alors que cette ressoure est 'à capacité'.");
}

// The operation is a word placed between quotes in the text, not an object. The warning has no
// banner and returns, leaving the caller to deal with the refused change of availability.
void BadStatusForMobilizationImmobilization(Entity* resource, const char* operation)
{
    if (!ResourceWarnings())
        return;
    Put("\n!!! L'opération '");
    Put(operation);
    Put("' sur la ressource ");
    Put(Name(resource));
    Put(" échoue, parce que la ressource est déjà dans l'état de disponibilité visé.");
}
