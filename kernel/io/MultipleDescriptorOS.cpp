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
        EntityOutputSpec* spec = static_cast<EntityOutputSpec*>(c->GetItem());
        if (strcmp(spec->TargetClassName(), className) == 0) {
            spec->AddMultipleDescriptorOS(this);
            mpEntityOutputSpec = spec;
            return;
        }
        int specId = spec->TargetClassId();
        if (IsDescendantOf(classId, specId) || IsDescendantOf(specId, classId))
            OverSpecificationOnParentClass(className, spec->TargetClassName());
    }
    EntityOutputSpec* spec = new EntityOutputSpec(strdup(className), 0, 0, 0, 0, nullptr, nullptr, nullptr);
    spec->AddMultipleDescriptorOS(this);
    mpEntityOutputSpec = spec;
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
