#ifndef ZA_GOAL_MONITOR_BODIES_H
#define ZA_GOAL_MONITOR_BODIES_H

// Bodies of the monitors of goals, criteria and weight lattices.
//
// - A goal added to a primitive activity's goalList (174) records the
//   activity (23), gets a new utility criterion by its typeAttribute (0
//   target, 1 anti-target), linked both ways (37, 53), and gWeightLattice is
//   extended with that criterion at the goal's weight (231).
// - A criterion's weight (231): a criterion not yet in gWeightLattice
//   extends it at that weight; one already in it gives the weight to its
//   coalition of one, every node of it (extending again would add the
//   criterion a second time, as if it were a new one).
// - A criterion set's weight (231) goes to every node of gWeightLattice
//   whose criteria are the set's elements (a coalition built along several
//   paths is several nodes, and all of them stand for it); none ends the
//   process.
// - A goal's activityActionMode (152) gives its list method (142 int, 143
//   float) the standard minimum (1), mean (2) or maximum (3) body; another
//   mode changes nothing; a goal neither int nor float ends the process.
// Every weight reaching a node is written without monitors. A goal or a
// weight set before MakeWeightLattice, and a goal whose typeAttribute is
// neither 0 nor 1, are reported and end the process. Each body stores its
// candidate.
//
// criterionDescriptorName_whenSetString_Body is exported for the model's
// monitors: it sets the watched entity's descriptorIdAttribute (3) to the id
// of the watched descriptor and stores the candidate text.

class BasicEntity;
class MonitorMethod;

BasicEntity* primitiveActivityGoalList_whenAddEntity_Body(MonitorMethod* m);
float criterionWeight_whenSetFloat_Body(MonitorMethod* m);
float criterionSetWeight_whenSetFloat_Body(MonitorMethod* m);
int goalActivityActionMode_whenSetInt_Body(MonitorMethod* m);
char* criterionDescriptorName_whenSetString_Body(MonitorMethod* m);

// Gives the four monitors of goals and weights their bodies (called by
// C_DefineMonitors).
void C_AssignGoalMonitorBodies();

#endif
