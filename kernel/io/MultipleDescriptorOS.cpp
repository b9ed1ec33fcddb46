#include "kernel/io/MultipleDescriptorOS.h"

#include <cstring>

#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/registry/OutputReporters.h"

MultipleDescriptorOS::MultipleDescriptorOS(TimeType timeType, int plotted, int recorded, int saved, int allOrEnd)
    : mTimeType(timeType), mAllOrEnd(allOrEnd), mIsPlotted(plotted), mIsRecorded(recorded), mIsSaved(saved)
{
}

MultipleDescriptorOS::MultipleDescriptorOS(int plotted, int recorded, int saved)
    : MultipleDescriptorOS(0, plotted, recorded, saved, ALL_VALUES)
{
}

MultipleDescriptorOS::~MultipleDescriptorOS() = default;

void MultipleDescriptorOS::RegisterEntityOS(const char* className)
{
    int classId = GetClassSymbol(className);
    Liste<OutputSpec*> specs = EntityOutputSpec::InstanceList();
    for (Cell<OutputSpec*>* c = specs.headCell(); c != nullptr; c = c->GetNextCell()) {
        EntityOutputSpec* outputSpec = static_cast<EntityOutputSpec*>(c->GetItem());
        if (strcmp(outputSpec->TargetClassName(), className) == 0) {
            outputSpec->AddMultipleDescriptorOS(this);
            mpEntityOutputSpec = outputSpec;
            return;
        }
        int specId = outputSpec->TargetClassId();
        if (IsDescendantOf(classId, specId) || IsDescendantOf(specId, classId))
            OverSpecificationOnParentClass(className, outputSpec->TargetClassName());
    }
    EntityOutputSpec* outputSpec = new EntityOutputSpec(strdup(className), 0, 0, 0, 0, nullptr, nullptr, nullptr);
    outputSpec->AddMultipleDescriptorOS(this);
    mpEntityOutputSpec = outputSpec;
}

void MultipleDescriptorOS::AddDescriptorOS(const char* descriptorName, int decimals)
{
    MDescOSParticipation* participation = new MDescOSParticipation(this, decimals);
    DescriptorOS* d = mpEntityOutputSpec->FindDescriptorOS(descriptorName);
    if (d == nullptr) {
        d = new DescriptorOS(strdup(descriptorName));
        mpEntityOutputSpec->AddDescriptorOSIfNew(d);
    }
    d->AddMDescOSParticipation(participation);
    mDescriptors.push_back(d);
}

void DeleteMultipleDescriptorOS(MultipleDescriptorOS* writer)
{
    switch (writer->GetSubClass()) {
    case MDESC_OS_TEXT_FILE:
        delete static_cast<OutputFileMDescOS*>(writer);
        break;
    default:
        // The abstract base is never instantiated; the database writers
        // (MDESC_OS_DATABASE) add their own case with their kind.
        break;
    }
}
