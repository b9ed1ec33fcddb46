#ifndef ZA_PREDEFINED_METHODS_H
#define ZA_PREDEFINED_METHODS_H

// The activity layer's predefined arguments (ids 51 to 83) and methods (ids
// 101 to 148): the behaviour a model gives the layer (when an activity may
// open, what an operation does to the entity it works on, a goal's value
// ...), held in entity methods that the layer runs by id. Each class derives
// from a kernel typed argument or entity-method class, adds no member and no
// destructor (it is copied and deleted as its typed base) and has one
// operation, its constructor without arguments.
//
// Arguments, one row each: X(id, class, name, kernel base, trace tag, set-up).
// The constructor gives the base the id and the name (static text kept by
// pointer), writes its trace under "-M", then runs the set-up: the entity
// arguments start null, the others as their base leaves them.
//
// Methods, one row each:
//   X(id, class, name, kernel base, trace tag, default body, comment, argument ids...)
// The constructor gives the base the id and the name, writes its trace under
// "-M", assigns the default body (null: none; gAlwaysTrue for 130 to 132),
// creates its arguments in the row's order (ids below 51 are the kernel's
// predefined arguments) and hands each to AddArg, then gives the short
// comment, which the method copies. The method owns its arguments; a
// carrying entity owns the method it is handed (Entity::AddMethod).
//
// Traces: as the attributes' (ConstructionTrace.h), never ending their line;
// a tag starting with a line break is the whole text before the address.
//
// Ids with a name and no class: arguments 61 to 65, 71, 74, 75; method 139.

#include "kernel/engine/Argument.h"
#include "kernel/engine/Method.h"

// clang-format off
#define ZA_PREDEFINED_ARGUMENTS(X) \
    X(51, OperationTarget, "opTarget", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(52, TransferOperationSource, "transferOperationSource", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(53, TransferOperationDestination, "transferOperationDestination", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(54, OpenSonRank, "openSonRank", IntArgument, "I Argument", ) \
    X(55, ClosedSonRank, "ClosedSonRank", IntArgument, "I Argument", ) \
    X(72, SingleActivitySetArgument, "singleActivitySetArgument", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(73, SingleListArgument, "singleListArgument", EntityTabArgument, "Etab Argument", ) \
    X(76, TimeDomainArgument, "timeDomainArgument", IntDomainArgument, "IntDomain Argument", ) \
    X(81, ActivitiesResourcesBlockArgument, "activitiesResourcesBlockArgument", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(82, ActivitySetsArgument, "activitySetsArgument", EntityArgument, "E Argument", SetValue(nullptr)) \
    X(83, ActivitySetArgument, "activitySetArgument", EntityArgument, "E Argument", SetValue(nullptr))

#define ZA_PREDEFINED_METHODS(X) \
    X(101, OpeningPredicate, "openingPredicate", EntityPredicate, "B E Method", nullptr, "Doit renvoyer vrai pour que l'activite puisse etre ouverte.") \
    X(102, ClosingPredicate, "closingPredicate", EntityPredicate, "I E Method", nullptr, "Doit renvoyer vrai pour que l'activite puisse etre fermee.") \
    X(103, MinBegStatePredicate, "minBegStatePredicate", EntityPredicate, "B E Method", nullptr, "L'evolution de l'etat du systeme etant vue comme une horloge qui tourne, // doit retourner vrai si l'instant indique par cette sorte d'horloge // est egal ou posterieur au debut de la fenetre d'ouverture de l'activite.") \
    X(104, MaxBegStatePredicate, "maxBegStatePredicate", EntityPredicate, "B E Method", nullptr, "L'evolution de l'etat du systeme etant vue comme une horloge qui tourne, // doit retourner vrai si l'instant indique par cette sorte d'horloge // est posterieur a la fin de la fenetre d'ouverture de l'activite.") \
    X(105, SetUserOperationName, "setUserOperationName", VoidEntityMethod, "\n+Construction de -setUserOperationName- (V E Method) ", nullptr, "Methode invoquee lors de l'initialisation du processus d'avancee de l'operation, //de l'activite, donc une fois que celle-ci a ete completement allouee.") \
    X(106, UpdateReactivatedSon, "updateReactivatedSon", VoidEntityMethod, "V E Method", nullptr, "Si les conditions d'une nouvelle mise en oeuvre de l'activite iteree // sont satisfaites, ce sera fait avec les proprietes qui lui sont donnees // dans cette fonction.") \
    X(107, ModifyInOpenSituation, "modifyInOpenSituation", EntityPredicate, "B E Method", nullptr, "Si l'activite non primitive est ouverte ou en cours et que cette methode// a ete dotee d'un corps, alors la methode de mise a jour de la situation// invoque cette methode avant de s'appliquer recursivement a ses elements.// Doit renvoyer TRUE si et seulement si  ....") \
    X(108, UpdatePrevWhenSonOpen, "updatePrevWhenSonOpen", VoidEntityMethod, "\n+Construction de -updatePrevWhenSonOpen- (V E Method) ", nullptr, "Methode invoquee lors de l'ouverture d'une activite fille. // Modifie l'activite fille precedente (e.g. la fenetre de fermeture). // Le rang de l'activite ouverte est la valeur de l'argument OPEN_SON_RANK.", 54) \
    X(109, UpdateNextWhenSonOpen, "updateNextWhenSonOpen", VoidEntityMethod, "\n+Construction de -updateNextWhenSonOpen- (V E Method) ", nullptr, "Methode invoquee lors de l'ouverture d'une activite fille. // Modifie l'activite fille suivante (e.g. la fenetre d'ouverture). // Le rang de l'activite ouverte est la valeur de l'argument OPEN_SON_RANK.", 54) \
    X(110, UpdatePrevWhenSonClosed, "updatePrevWhenSonClosed", VoidEntityMethod, "\n+Construction de -updatePrevWhenSonClosed- (V E Method) ", nullptr, "Methode invoquee lors de la fermeture d'une activite fille. // Modifie l'activite fille precedente (e.g. la fenetre de fermeture). // Le rang de l'activite fermee est la valeur de l'argument CLOSED_SON_RANK.", 55) \
    X(111, UpdateNextWhenSonClosed, "updateNextWhenSonClosed", VoidEntityMethod, "\n+Construction de -updateNextWhenSonClosed- (V E Method) ", nullptr, "Methode invoquee lors de la fermeture d'une activite fille. // Modifie l'activite fille suivante (e.g. la fenetre d'ouverture). // Le rang de l'activite fermee est la valeur de l'argument CLOSED_SON_RANK.", 55) \
    X(115, StateTransitionProcedure, "stateTransitionProcedure", EntityPredicate, "E Predicate", nullptr, "Definit l'impact de l'operation sur l'entite operee. // L'entite operee est la valeur de l'argument OPERATION_TARGET. // S'il s'agit d'une operation de transfert, consulter la documentation generale // pour la liste et le sens de la valeur des arguments (source, destination, ...).", 51, 52, 53, 1, 31, 32, 33) \
    X(116, FeasibilityCondition, "feasibilityCondition", EntityPredicate, "E Predicate", nullptr, "Methode invoquee alors que l'activite est ouverte. // Doit renvoyer vrai si l'operation est maintenant faisable.") \
    X(117, SetUserUnitSpeed, "setUserUnitSpeed", IntEntityMethod, "I E Method", nullptr, "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur UnitSpeed).") \
    X(118, SetUserIntQuantitySpeed, "setUserIntQuantitySpeed", IntEntityMethod, "IE Method", nullptr, "Calcul de la vitesse de l'operation // (surcharge une eventuelle valeur du descripteur IntQuantitySpeed).") \
    X(119, SetUserFloatQuantitySpeed, "setUserFloatQuantitySpeed", FloatEntityMethod, "FE Method", nullptr, "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur FloatQuantitySpeed).") \
    X(120, SetUserTimeSpeed, "setUserTimeSpeed", FloatEntityMethod, "F E Method", nullptr, "Retourne la vitesse de l'operation. // (surcharge une eventuelle valeur du descripteur TimeSpeed).") \
    X(121, SetUserStep, "setUserStep", IntEntityMethod, "I E Method", nullptr, "Retourne la longueur du pas de l'operation (en nmbre d'unites de temps simule. // (surcharge une eventuelle valeur du descripteur Step).") \
    X(125, SetUserTransferedIntQuantity, "setUserTransferedIntQuantity", IntEntityMethod, "I E Method", nullptr, "Retourne la quantite totale a transferer par l'activite en jeu. // (surcharge une eventuelle valeur du descripteur TransferQuantityIntValue).") \
    X(126, SetUserTransferedFloatQuantity, "setUserTransferedFloatQuantity", FloatEntityMethod, "I E Method", nullptr, "Retourne la quantite totale a transferer par l'activite en jeu. // (surcharge une eventuelle valeur du descripteur TransferQuantityFloatValue).") \
    X(128, InvolvedEntities, "involvedEntities", EntityTabEntityMethod, "ETab E Method", nullptr, "Etablit la liste des entites operees par l'operation // (successivement et dans l'ordre de la liste). // La valeur de l'argument CLASS_ID_ARGUMENTS est le symbole de la classe // dont les entites operees doivent etre des instances.", 43) \
    X(130, StateRelatedPredicate, "stateRelatedPredicate", EntityPredicate, "B E Method", gAlwaysTrue, "Doit renvoyer vrai si la contrainte est satisfaite. // Celle-ci porte sur l'etat de la ressource a laquelle la contrainte est attachee. // La ressource est la valeur du descripteur DESCRIBED_RESOURCE de la contrainte.// La contrainte est recuperable  dans le corps de la presente methode par le service DescribedEntity().") \
    X(131, CapacityOfferDemandComparison, "capacityOfferDemandComparison", EntityPredicate, "B E Method", gAlwaysTrue, "Doit renvoyer vrai si la contrainte de capacite est satisfaite // au vu de la comparaison 'offre/demande' sur la ressource a laquelle // la contrainte est attachee.") \
    X(132, HoldingCondition, "holdingCondition", EntityPredicate, "B E Method", gAlwaysTrue, "Methode d'une ActivityInconsistencyCondition (AIC),//ou d'une ResourceSharingViolationCondition (RSVC), //ou d'une ActivitiesResourcesInconsistentCommitment (ARIC) // Le corps examine l'etat du systeme et doit renvoyer vrai si et seulement si // l'etat justifie que la contrainte pE soit appliquee lors de l'allocation de //l'activite qui est la valeur de l'argument REFERENCEENTITY_ARGUMENT.// L'argument CANDIDATEENTITYTABVALUE_ARGUMENT est : //  - cas AIC : un ensemble de ressources candidates a l'allocation.//  - autres cas : NULL//L'argument CANDIDATEENTITYVALUE_ARGUMENT est ://  - cas AIC  : l'InstructionAllocation (structuve V) de l'activite//  - cas RSVC : l'InstructionSetAllocation (structuve U) du jeu d'activites//  - cas ARIC : NULL", 42, 36, 35) \
    X(133, SetThisTimeSlotBegValue, "setThisTimeSlotBegValue", IntEntityMethod, "Int E Method", nullptr, "") \
    X(134, SetThisTimeSlotEndValue, "setThisTimeSlotEndValue", IntEntityMethod, "Int E Method", nullptr, "") \
    X(135, SetNextTimeSlotBegValue, "setNextTimeSlotBegValue", IntEntityMethod, "Int E Method", nullptr, "") \
    X(138, GetCriterionValue, "getCriterionValue", FloatEntityMethod, "F E Method", nullptr, "Renvoie la valeur reelle du critere pour une entite // valeur de l'argument CANDIDATEENTITY_ARGUMENT.", 41) \
    X(140, IntFutureValueByActivity, "intFutureValueByActivity", IntEntityMethod, "I E Method", nullptr, "Renvoie la valeur entiere du but apres la realisation d'une activite. // L'activite est la valeur de l'argument SINGLE_ACTIVITY_SET_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT.", 72, 76) \
    X(141, FloatFutureValueByActivity, "floatFutureValueByActivity", FloatEntityMethod, "I E Method", nullptr, "Renvoie la valeur reelle du but apres la realisation d'une activite. // L'activite est la valeur de l'argument SINGLE_ACTIVITY_SET_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT.", 72, 76) \
    X(142, IntFutureValueByActivityList, "intFutureValueByActivityList", IntEntityMethod, "I E Method", nullptr, "Renvoie la valeur entiere du but apres la realisation d'une liste d'activites. // La liste est la valeur de l'argument SINGLE_LIST_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT.", 73, 76) \
    X(143, FloatFutureValueByActivityList, "floatFutureValueByActivityList", FloatEntityMethod, "I E Method", nullptr, "Renvoie la valeur reelle du but apres la realisation d'une liste d'activites. // La liste est la valeur de l'argument SINGLE_LIST_ARGUMENT. // L'evaluation realisee est temporellement etiquetee par un instant // valeur de l'argument TIME_DOMAIN_ARGUMENT.", 73, 76) \
    X(145, BestActivitySetSelector, "bestActivitySetSelector", EntityEntityMethod, "E E Method", nullptr, "Choisit (et eventuellement modifie) le meilleur jeu d'activites // parmi des jeux vehicules par l'argument ACTIVITY_SETS_ARGUMENT.", 81, 82) \
    X(146, LocalBestActivitySetSelector, "localBestActivitySetSelector", EntityEntityMethod, "E E Method", nullptr, "Choisit (et eventuellement modifie) le meilleur jeu d'activites // parmi des jeux vehicules par l'argument ACTIVITY_SETS_ARGUMENT.", 82) \
    X(147, CandidateActivitySetSortMethod, "candidateActivitySetSortMethod", VoidEntityMethod, "V E Method", nullptr, "Ordonne les activites dans le jeu d'activites //vehicule par l'argument ACTIVITY_SET_ARGUMENT.", 81, 83) \
    X(148, LocalCandidateActivitySetSortMethod, "localCandidateActivitySetSortMethod", VoidEntityMethod, "V E Method", nullptr, "Ordonne les activites dans le jeu d'activites //vehicule par l'argument ACTIVITY_SET_ARGUMENT.", 83)
// clang-format on

#define ZA_DECLARE_PREDEFINED_CLASS(Id, Class, Text, Base, ...) \
    class Class : public Base {                                 \
    public:                                                     \
        Class();                                                \
    };
ZA_PREDEFINED_ARGUMENTS(ZA_DECLARE_PREDEFINED_CLASS)
ZA_PREDEFINED_METHODS(ZA_DECLARE_PREDEFINED_CLASS)
#undef ZA_DECLARE_PREDEFINED_CLASS

#endif
