#ifndef ZA_SPECIFICATION_MONITOR_BODIES_H
#define ZA_SPECIFICATION_MONITOR_BODIES_H

// Bodies of the monitors that link primitive activities and their
// specifications and keep the specifications' class pairs in step.
//
// Specification links (the primitive's 209, 215, 216): a specification set
// on an activity records the activity in its activityContainerList (154);
// one already held by other activities is warned of first
// (SpecAttachedToSeveralInstructions). Null is stored as it is.
//
// Operation class of a primitive (213, 214): a new class id or name
// replaces the activity's operation specification by a new one carrying
// that id or name.
//
// Class pairs of a specification: setting the reference class id (167) or
// name (168), the operation class id (213) or name (214) of an operation
// specification writes the other member of the pair without its monitor;
// the referent entity (169) becomes the referent of the entity
// specification (73).
//
// Transfer information of a transfer activity (229): the information's
// attachedEntity (30) becomes the activity; null is stored as it is.
//
// Every body stores its candidate.

class BasicEntity;
class MonitorMethod;

BasicEntity* primitiveActivitySpecification_whenSetEntity_Body(MonitorMethod* m);
BasicEntity* primitiveActivityOperationSpecification_whenSetEntity_Body(MonitorMethod* m);
int primitiveActivityOperationClassId_whenSetInt_Body(MonitorMethod* m);
char* primitiveActivityOperationClassName_whenSetString_Body(MonitorMethod* m);
int specificationReferenceClassId_whenSetInt_Body(MonitorMethod* m);
char* specificationReferenceClassName_whenSetString_Body(MonitorMethod* m);
BasicEntity* specificationReferentEntity_whenSetEntity_Body(MonitorMethod* m);
int specificationOperationClassId_whenSetInt_Body(MonitorMethod* m);
char* specificationOperationClassName_whenSetString_Body(MonitorMethod* m);
BasicEntity* transferActivityInformation_whenSetEntity_Body(MonitorMethod* m);

#endif
