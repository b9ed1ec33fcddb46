#ifndef ZA_ACTIVITY_LAYER_H
#define ZA_ACTIVITY_LAYER_H

// Installation of the activity layer above the kernel's class registry.
//
// The kernel, the layer and the model program share four id spaces (classes,
// descriptors, methods, arguments), each named by a kernel table of texts
// indexed by id (CoreTypes.h). Z_InstallMetaClasses rebuilds those tables
// with the kernel's names; C_InstallMetaClasses then appends the layer's
// names group by group, each group padded up to its first id with a filler
// text, so that every name lands at the position of its id and the size
// variables tell the model program where its own names start. The tables are
// appended to, never rebuilt: the layer's step runs once after each kernel
// installation, never twice in a row.
//
// The installation then fills the layer's ten enumeration name tables
// (Enumerations.h), creates the layer's 127 metaclasses (symbols 11 to 195)
// with their two flags and their one parent, and raises the kernel's reserved
// ids to the layer's. SetHierarchy comes after the model program's own
// classes, as the kernel requires.
//
// Every text is a string literal held by pointer; nothing here allocates but
// the metaclasses, which the kernel's registry owns.

// Fills the four id-name tables, the enumeration tables, the metaclasses and
// the reserved ids, in that order. Called right after Z_InstallMetaClasses.
void C_InstallMetaClasses();

// Each appends the layer's groups to one kernel name table and leaves its new
// size in the matching size variable (196, 232, 161 and 91 after the kernel's
// 7, 18, 61 and 50).
void C_MakeClassIdToCharTab();
void C_MakeDescIdToCharTab();
void C_MakeMethodIdToCharTab();
void C_MakeArgumentIdToCharTab();

// The number of classes the layer creates.
constexpr int C_LAYER_CLASS_COUNT = 127;

// One class of the layer: its symbol, registered name (the implementing
// class's name with a small first letter), its two flags and its parent.
struct C_LayerClass {
    int symbol;
    const char* name;
    int userInstantiable;  // listed to the front end and described in class files
    int keepsInstanceTable; // lists its live instances
    int parent;
};

// The layer's classes in increasing symbol order, C_LAYER_CLASS_COUNT rows.
const C_LayerClass* C_LayerClasses();

#endif
