#ifndef ZK_DESIGN_OF_EXPERIMENT_H
#define ZK_DESIGN_OF_EXPERIMENT_H

// Designs of experiments: one model program runs a series of simulations
// whose run parameters change from one setting to the next.
//
// A FactorialDesignOfExperiment is a full factorial design over factors. Each
// factor, a SerialDesignOfExperiment, moves a group of run parameters (its
// variables, each keyed by a class name and a descriptor name, like the
// parameters) together through a list of modalities: modality m gives every
// variable the value of its row at column m.
//
// Before each series of runs the model program asks the design for its next
// setting (FactorialDesignOfExperiment::NextSimulationSettings). The design
// works as an odometer whose last factor moves fastest: a call sets the
// variables of the factor that moves and of every factor that it carries
// into, calling the parameter hook after each variable, and answers the
// number of replications, or -9 once every setting has been given. Only what
// moves is set: the first call sets the last factor alone, so the other
// factors keep the values their parameters had (normally those of the
// parameter file) until the odometer first carries into them, and the first
// modality of the first factor is set only by the call that answers -9.
//
// Every step writes a trace on standard output whatever the switches; these
// traces are UTF-8, unlike the other texts of the kernel (ISO-8859-1).
//
// Ownership: a serial design owns its name, its class and descriptor names
// (malloc'ed texts, freed with free), its type table and its value table
// with every value (UnifiedValue objects made with new; a STRING value's text
// is malloc'ed and owned too). The design does not own its factors one by
// one: its destructor deletes every serial design of the registry
// SerialDesignOfExperiment::mpInstanceTab, registered or not as a factor.
// g_ZK_DOE (kernel/engine/CommandLine.h) holds the current design; the
// design-file parser sets it, DeleteExpeSpecifications and the file teardown
// (DeleteFileInstances) delete it.
//
// No virtual functions: the variable type code (INT, DOUBLE, STRING) tells
// how a value is written, set and freed.

#include "kernel/io/UnifiedValue.h"
#include "platform/Tableau.h"

// One factor: a group of variables and their modalities.
class SerialDesignOfExperiment {
public:
    // --- construction ------------------------------------------------------------
    // Name "", no variable, no modality, modality index 0, an empty value
    // table. Not registered (AddInstance registers). Traces under "-M".
    SerialDesignOfExperiment();
    // Frees the name, the class and descriptor names, every value and the
    // tables. Does not leave the registry (DeleteSerialExpeSpecifications
    // empties it). Traces under "-M".
    ~SerialDesignOfExperiment();
    SerialDesignOfExperiment(const SerialDesignOfExperiment&) = delete;
    SerialDesignOfExperiment& operator=(const SerialDesignOfExperiment&) = delete;

    // --- built by the design-file reader -----------------------------------------
    // Frees the old name and stores a copy.
    void SetName(const char* name);
    const char* GetName() const { return mpName; }
    void SetNbVariables(int n) { mNbVariables = n; }
    int GetNbVariables() const { return mNbVariables; }
    void SetNbModalities(int n) { mNbModalities = n; }
    int GetNbModalities() const { return mNbModalities; }
    int GetCurrentModalityIndex() const { return mCurrentModalityIndex; }
    void SetCurrentModalityIndex(int i) { mCurrentModalityIndex = i; }
    void IncrCurrentModalityIndex() { ++mCurrentModalityIndex; }
    // The live tables, one entry a variable, which the reader fills: class
    // names and descriptor names (malloc'ed texts, taken over) and value
    // types (INT, DOUBLE or STRING).
    Tableau<char*>* GetParamIds1() { return &mParamIds1; }
    Tableau<char*>* GetParamIds2() { return &mParamIds2; }
    Tableau<int>* GetParamTypes() { return &mParamTypes; }
    // Appends an empty row of values (the next variable's).
    void AddRow();
    // Appends value (taken over, with its text for a STRING variable) to the
    // row, as the next modality's. A row outside the table is reported
    // (TabIndexOutOfRange).
    void AddUnifiedValue(int row, UnifiedValue* value);

    // --- the model program ----------------------------------------------------------
    // Sets every variable to its value at the current modality, calling the
    // parameter hook after each; when the modality index has passed the last
    // modality it first goes back to 0. Answers 1 when it went back, else 0.
    // The modality index is not moved: the design moves it.
    int NextSimulationSettings();
    // "[v + v] -> [v + v]": the values of each modality.
    void Display() const;
    // "['class' 'descriptor' + ...]": the variables' keys.
    void DisplayIds() const;

    // --- registry -------------------------------------------------------------------
    // Appends d to the registry and counts it.
    static void AddInstance(SerialDesignOfExperiment* d);

    static Tableau<SerialDesignOfExperiment*> mpInstanceTab; // every registered serial design, oldest first
    static int mInstanceNumber;                              // serial designs in the registry

private:
    // The value of variable row at modality column.
    UnifiedValue* ValueAt(int row, int column) const;
    // Sets the run parameter of variable i to value, as its type says.
    void SetVariable(int i, const UnifiedValue& value) const;

    char* mpName;                                 // owned; "" when new
    Tableau<char*> mParamIds1;                    // class name of each variable, owned
    Tableau<char*> mParamIds2;                    // descriptor name of each variable, owned
    Tableau<int> mParamTypes;                     // ValueTypeId of each variable: INT, DOUBLE or STRING
    int mNbVariables;                             // as the reader declared it
    int mNbModalities;                            // as the reader declared it
    int mCurrentModalityIndex;                    // the modality the next setting gives; 0 when new
    Tableau<Tableau<UnifiedValue*>*>* mpValues;   // owned: one row a variable, one value a modality
};

// The design: factors crossed in full, the last one moving fastest.
class FactorialDesignOfExperiment {
public:
    // --- construction ------------------------------------------------------------
    // No factor, one replication, current factor index 0. Traces under "-M".
    FactorialDesignOfExperiment();
    // Deletes every registered serial design (DeleteSerialExpeSpecifications).
    // Traces under "-M".
    ~FactorialDesignOfExperiment();
    FactorialDesignOfExperiment(const FactorialDesignOfExperiment&) = delete;
    FactorialDesignOfExperiment& operator=(const FactorialDesignOfExperiment&) = delete;

    // --- built by the design-file reader -----------------------------------------
    void SetNbFactors(int n) { mNbFactors = n; }
    int GetNbFactors() const { return mNbFactors; }
    void SetNbReplications(int n) { mNbReplications = n; }
    int GetNbReplications() const { return mNbReplications; }
    // The factor that moves next; the reader leaves it on the last factor.
    void SetCurrentSerialExpeDesignIndex(int i) { mCurrentIndex = i; }
    int GetCurrentSerialExpeDesignIndex() const { return mCurrentIndex; }
    // Appends a factor (borrowed: the registry's serial designs are deleted
    // with the design).
    void AddElement(SerialDesignOfExperiment* factor);

    // --- the model program ----------------------------------------------------------
    // Sets the parameters of the next setting; answers the number of
    // replications, or -9 when every setting has been given. A current
    // factor index outside the factors is reported (TabIndexOutOfRange).
    int NextSimulationSettings();
    // The factors' keys, then their values, crossed by " X ".
    void Display() const;

private:
    SerialDesignOfExperiment* Factor(int i) const;

    int mNbFactors;                               // as the reader declared it; 0 when new
    int mNbReplications;                          // runs per setting; 1 when new
    int mCurrentIndex;                            // the factor that moves next
    Tableau<SerialDesignOfExperiment*> mFactors;  // in order of addition, the last moving fastest; borrowed
};

// Deletes every registered serial design and empties the registry.
void DeleteSerialExpeSpecifications();
// Deletes the current design g_ZK_DOE, if there is one (with every serial
// design), and leaves none current.
void DeleteExpeSpecifications();

#endif
