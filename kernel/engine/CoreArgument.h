#ifndef ZK_CORE_ARGUMENT_H
#define ZK_CORE_ARGUMENT_H

// The kernel's predefined arguments: the arguments that its predefined
// methods carry (CoreMethod.h) and that the activity layer reuses. Each class
// derives from one typed argument class, adds no data, and its constructor
// gives the fixed id, the fixed name (a literal) and the initial value. The
// ids are part of the kernel's definition: bodies find their arguments by id
// (GetIntArgValue(21) and the like), and the layers above number their own
// arguments beyond g_ZK_ReservedUserArgumentId.
//
// Under "-M" each constructor writes, after the typed argument's own line,
// "\n+Construction de -<class>- (<base>) <address>".
//
//   id  class                                   base                      initial value
//   1   DescriptorIdArgument                    IntArgument               0
//   2   ClockValueArgument                      IntArgument               0
//   11  IntLowBoundArgument                     IntArgument               0
//   12  IntUpperBoundArgument                   IntArgument               (set by every user)
//   13  PreviousEventArgument                   EventArgument             null
//   14  MonitoredDescriptorArgument             DescriptorArgument        null
//   21  CurrentIntValueArgument                 IntArgument               0
//   22  CurrentFloatValueArgument               FloatArgument             0.0
//   23  CurrentDoubleValueArgument              DoubleArgument            0.0
//   24  CurrentStringValueArgument              StringArgument            ""
//   25  CurrentEntityValueArgument              EntityArgument            null
//   26  CurrentEntityTabValueArgument           EntityTabArgument         null
//   27  CurrentDescValueSpecTabValueArgument    DescValueSpecTabArgument  null
//   31  CandidateIntValueArgument               IntArgument               0
//   32  CandidateFloatValueArgument             FloatArgument             0.0
//   33  CandidateDoubleValueArgument            DoubleArgument            0.0
//   34  CandidateStringValueArgument            StringArgument            ""
//   35  CandidateEntityValueArgument            EntityArgument            null
//   36  CandidateEntityTabValueArgument         EntityTabArgument         null
//   37  CandidateDescValueSpecValueArgument     DescValueSpecArgument     null
//   38  CandidateDescValueSpecTabValueArgument  DescValueSpecTabArgument  null
//   39  CurrentEntityContainerArgument          EntityArgument            null
//   40  CandidateEntityElementArgument          EntityArgument            null
//   41  CandidateEntityArgument                 EntityArgument            null
//   42  ReferenceEntityArgument                 EntityArgument            null
//   43  ClassIdArgument                         IntArgument               0
//   44  ListSizeArgument                        IntArgument               0

#include "kernel/engine/Argument.h"

class DescriptorIdArgument : public IntArgument {
public:
    DescriptorIdArgument();
};

class ClockValueArgument : public IntArgument {
public:
    ClockValueArgument();
};

class IntLowBoundArgument : public IntArgument {
public:
    IntLowBoundArgument();
};

class IntUpperBoundArgument : public IntArgument {
public:
    IntUpperBoundArgument();
};

class PreviousEventArgument : public EventArgument {
public:
    PreviousEventArgument();
};

class MonitoredDescriptorArgument : public DescriptorArgument {
public:
    MonitoredDescriptorArgument();
};

class CurrentIntValueArgument : public IntArgument {
public:
    CurrentIntValueArgument();
};

class CurrentFloatValueArgument : public FloatArgument {
public:
    CurrentFloatValueArgument();
};

class CurrentDoubleValueArgument : public DoubleArgument {
public:
    CurrentDoubleValueArgument();
};

class CurrentStringValueArgument : public StringArgument {
public:
    CurrentStringValueArgument();
};

class CurrentEntityValueArgument : public EntityArgument {
public:
    CurrentEntityValueArgument();
};

class CurrentEntityTabValueArgument : public EntityTabArgument {
public:
    CurrentEntityTabValueArgument();
};

class CurrentDescValueSpecTabValueArgument : public DescValueSpecTabArgument {
public:
    CurrentDescValueSpecTabValueArgument();
};

class CandidateIntValueArgument : public IntArgument {
public:
    CandidateIntValueArgument();
};

class CandidateFloatValueArgument : public FloatArgument {
public:
    CandidateFloatValueArgument();
};

class CandidateDoubleValueArgument : public DoubleArgument {
public:
    CandidateDoubleValueArgument();
};

class CandidateStringValueArgument : public StringArgument {
public:
    CandidateStringValueArgument();
};

class CandidateEntityValueArgument : public EntityArgument {
public:
    CandidateEntityValueArgument();
};

class CandidateEntityTabValueArgument : public EntityTabArgument {
public:
    CandidateEntityTabValueArgument();
};

class CandidateDescValueSpecValueArgument : public DescValueSpecArgument {
public:
    CandidateDescValueSpecValueArgument();
};

class CandidateDescValueSpecTabValueArgument : public DescValueSpecTabArgument {
public:
    CandidateDescValueSpecTabValueArgument();
};

class CurrentEntityContainerArgument : public EntityArgument {
public:
    CurrentEntityContainerArgument();
};

class CandidateEntityElementArgument : public EntityArgument {
public:
    CandidateEntityElementArgument();
};

class CandidateEntityArgument : public EntityArgument {
public:
    CandidateEntityArgument();
};

class ReferenceEntityArgument : public EntityArgument {
public:
    ReferenceEntityArgument();
};

class ClassIdArgument : public IntArgument {
public:
    ClassIdArgument();
};

class ListSizeArgument : public IntArgument {
public:
    ListSizeArgument();
};

// A new predefined argument of that id (one of the ids above), or null.
Argument* NewPredefinedArgument(int id);

#endif
