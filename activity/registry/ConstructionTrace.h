#ifndef ZA_CONSTRUCTION_TRACE_H
#define ZA_CONSTRUCTION_TRACE_H

// The line that the layer's predefined attribute, argument and method
// classes write under "-M" (g_ZK_TraceNewDelMode), after their kernel base's
// own lines: "\n+Construction de -<class>- (<tag>) " then the object's
// address. A tag that starts with a line break is the whole text written
// before the address (the classes whose trace departs from the common form);
// a null tag writes nothing. With endsLine a line break follows and standard
// output is flushed.
void C_TraceConstruction(const void* object, const char* className, const char* tag, bool endsLine);

#endif
