#ifndef ZK_MDESC_OS_PARTICIPATION_H
#define ZK_MDESC_OS_PARTICIPATION_H

// That an output descriptor is a column of a writer, with the number of
// decimals its values take there. Owned by the output descriptor.

class MultipleDescriptorOS;

class MDescOSParticipation {
public:
    MDescOSParticipation(MultipleDescriptorOS* writer, int decimals) : mpMDescOS(writer), mPrecision(decimals) {}

    MultipleDescriptorOS* GetMDescOS() const { return mpMDescOS; }
    int GetPrecisionInMDescOS() const { return mPrecision; }

private:
    MultipleDescriptorOS* mpMDescOS; // borrowed: the writer
    int mPrecision;                  // decimals of the descriptor's values in that writer
};

#endif
