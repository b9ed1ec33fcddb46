#ifndef ZK_VARIABLE_DESCRIPTOR_H
#define ZK_VARIABLE_DESCRIPTOR_H

// VariableDescriptor: the base of every variable attribute, whose value
// changes during a run.
//
// Beyond the descriptor base it holds what a change of value goes through:
// the value monitor (whose hooks may replace a value being stored or read)
// and, for libzk_ui, the plotting state (plotted flag, sampling step and the
// count of setter calls that decides which change is plotted).
//
// The typed classes (CoreVariableDescriptor.h for the numeric ones) run, on
// every change, in this order: the monitor's when-set hook, the store, the
// domain test, the record into the time series and, in libzk_ui only, the
// plot. Each step is a flag test when it has nothing to do, so that a change
// of a variable that is neither monitored, nor bounded, nor recorded, nor
// plotted costs a few compares and one store.
//
// Ownership: the monitor is borrowed (the monitor registry owns monitors and
// deletes them at teardown); a descriptor never deletes it. Detaching clears
// the flag only, leaving a pointer that nothing reads. The descriptor keeps
// it as a 4-byte index into zk_descriptor_refs::gMonitors
// (IndexedPointers.h): few variables are monitored.
//
// No operation is virtual: code that holds a VariableDescriptor* and needs
// its value reads ClassType() and converts the pointer to the typed class.

#include "kernel/attributes/Descriptor.h"
#include "kernel/build/Build.h"

class DescValueMonitor;

class VariableDescriptor : public Descriptor {
public:
    // --- monitor --------------------------------------------------------
    int HasMonitor() const { return mHasMonitor; }
    void HasMonitor(int flag) { mHasMonitor = static_cast<std::int8_t>(flag); }
    // Stores the pointer; the flag is left as it is.
    void SetMonitor(DescValueMonitor* monitor) { mMonitor = zk_descriptor_refs::gMonitors.Intern(monitor); }
    // The monitor while one is attached; otherwise DoNotHaveMonitorAttached
    // ends the run.
    DescValueMonitor* GetMonitor() const;

    // --- plotting (read by libzk_ui only) --------------------------------
    int IsPlotted() const { return mIsPlotted; }
    void IsPlotted(int flag) { mIsPlotted = static_cast<std::int8_t>(flag); }
    // The sampling step and the precision are kept beside the descriptor
    // (by address) once the front end sets one: until then they are 1 and 0,
    // and a descriptor that is never plotted carries a flag byte for them.
    int GetSamplingStep() const;
    // One change in step is plotted. The front end passes whatever number it
    // receives: a step below 1 is taken as 1 (every change plotted), since
    // the plot test divides by the step.
    void SetSamplingStep(int step);
    int GetPrecisionForPlotting() const;
    void SetPrecisionForPlotting(int precision);
    // Number of numeric setter calls since construction (libzk_ui; stays 0
    // in libzk).
    int GetChangeCount() const { return mChangeCount; }

    // --- value as text -------------------------------------------------------
    // The value as text, read through the class's monitored getter: "%d"
    // for int, "%g" for float and double, the text for a string, the
    // instance name for an entity ("no_name" for none), each instance name
    // followed by one blank for an entity table ("no_name" when empty). On a
    // constant it writes a notice on standard output and gives "" (the buffer
    // form leaves the buffer alone); other value types give the empty text.
    std::string ValueToString();
    // The same text, cut to Descriptor::kValueTextBufferSize bytes.
    void ValueToString(char* text);

protected:
    // The text of ValueToString; false (after the notice) on a constant.
    bool ValueText(std::string* text);
    // Subclass VARIABLE; no monitor, not plotted, precision 0, step 1,
    // count 0; not recorded, no time series. Counts nothing of its own.
    VariableDescriptor();
    // For the typed copy constructors: the source's identity (subclass,
    // value type, name, id) and its monitor when one is attached; the copy is
    // unowned, public, unrecorded, not plotted, step 1, count 0.
    VariableDescriptor(VariableDescriptor const& source);
    // Forgets the plotting settings kept for it.
    ~VariableDescriptor();
    VariableDescriptor& operator=(VariableDescriptor const&) = delete;

    // The last steps of every numeric setter in libzk_ui: plots when the
    // count (before it grows) is a multiple of the step and the descriptor is
    // plotted, then counts the call. libzk neither plots nor counts.
    void PlotAndCountChange()
    {
        if (gZK_Interactive == 0)
            return;
        if (mIsPlotted == 1 && mChangeCount % GetSamplingStep() == 0)
            PlotValue();
        ++mChangeCount;
    }

    // The monitor named by mMonitor (null for index 0).
    DescValueMonitor* MonitorPointer() const
    {
        return static_cast<DescValueMonitor*>(zk_descriptor_refs::gMonitors.At(mMonitor));
    }

    // In this order so that nothing pads: the flags are one byte each (0 or
    // 1; any value from -128 to 127 is kept as given), and the numeric
    // classes' unit flag, converse and value follow them.
    int mChangeCount;            // setter calls since construction (libzk_ui)
    std::uint32_t mMonitor;      // borrowed: index in zk_descriptor_refs::gMonitors; read only while mHasMonitor is 1
    std::int8_t mHasMonitor;     // 1 while a monitor is attached
    std::int8_t mIsPlotted;      // 1 while the front end plots this descriptor
    std::int8_t mHasPlotSettings; // 1 once a sampling step or a precision was set
};

// Base of the numeric variable classes (and of the interval-table ones): a
// unit text.
class MonoDimensionalNumericalVariableDescriptor : public VariableDescriptor {
public:
    // The unit, "" until set.
    // The unit, "" while none is set.
    char* ClassUnity() const;
    // Frees the held unit and keeps a copy of the text.
    void ClassUnity(const char* unit);
    // Descriptors are never assigned through this base: reports
    // UnAuthorizedAssignment and ends the run, in both builds.
    MonoDimensionalNumericalVariableDescriptor&
    operator=(MonoDimensionalNumericalVariableDescriptor const& source);

protected:
    // Under "-M" writes "\n+Construction de -MonoDimNumVD- <address>".
    MonoDimensionalNumericalVariableDescriptor();
    // The unit of a copy is empty; traces as the default constructor.
    MonoDimensionalNumericalVariableDescriptor(MonoDimensionalNumericalVariableDescriptor const& source);
    // Frees the unit.
    ~MonoDimensionalNumericalVariableDescriptor();

private:
    // 1 while a unit is held (in zk_descriptor_units, Descriptor.h); 0 for
    // the empty unit, which nearly every numeric attribute has.
    std::int8_t mHasUnit;
};

// Destroys d as its typed variable class (chosen by its value type); the
// entity's destructor and the teardown go through it, destructors not being
// virtual. A value type that has no variable class here is left alone.
void DeleteVariableDescriptor(VariableDescriptor* d);

// A new descriptor of d's typed variable class, made by that class's copy
// constructor; null for a value type that is not copied (P_ENTITYSPEC,
// DESCVALUESPEC_TAB) or has no variable class here.
VariableDescriptor* CopyVariableDescriptor(VariableDescriptor const* d);

#endif
