#ifndef ZK_DESCRIPTOR_OS_H
#define ZK_DESCRIPTOR_OS_H

// One recorded descriptor of an entity output specification, by descriptor
// name, with the writers that show it (its participations, owned). The
// entity output specification owns the output descriptors; writers and time
// series only point to them.

#include "Liste.h"
#include "kernel/attributes/ValueTypeId.h"
#include "kernel/io/MDescOSParticipation.h"

class DescriptorOS {
public:
    // Takes name as its own (a text allocated with malloc).
    explicit DescriptorOS(char* name);
    // Deletes the participations and frees the name.
    ~DescriptorOS();
    DescriptorOS(const DescriptorOS&) = delete;
    DescriptorOS& operator=(const DescriptorOS&) = delete;

    char* GetDescName() const { return mpDescName; }
    int GetDescType() const { return mDescType; }
    void SetDescType(ValueTypeId type) { mDescType = type; }
    Liste<MDescOSParticipation*> GetMDescOSParticipationList() const { return mParticipations; }
    void AddMDescOSParticipation(MDescOSParticipation* p) { mParticipations.push_back(p); }

private:
    char* mpDescName;                             // owned
    int mDescType = VOID;                         // set by the descriptor side
    Liste<MDescOSParticipation*> mParticipations; // owned, one per writer column
};

#endif
