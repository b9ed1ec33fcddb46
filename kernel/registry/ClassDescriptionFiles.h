#ifndef ZK_CLASS_DESCRIPTION_FILES_H
#define ZK_CLASS_DESCRIPTION_FILES_H

// The class description files: three text files that describe every class a
// user may instantiate (its symbol, name, parent and the attributes and
// methods it adds to its parent's), every descriptor and every method. The
// description is read from one prototype instance per class: what a class
// is said to add is what its prototype carries and no ancestor declared.
//
// Ownership: the prototypes that Z_InstantiateClassesForCls and WriteToCls
// create for the kernel classes 0 to 2 stay alive until the process ends;
// a kernel table that is never destroyed keeps them reachable. The files
// and the owners tables are the caller's.

#include <cstdio>

#include "Tableau.h"

// Creates one BasicEntity, one DescriptedEntity and one Entity with their
// default constructors; they stay alive, counted by the kernel classes.
void Z_InstantiateClassesForCls();

// Copies src into dst, the first character in upper case (an empty text
// stays empty); dst holds strlen(src) + 1 characters. Returns dst.
char* FirstToUpper(char* dst, char* src);

// Writes the class, descriptor and method descriptions of every
// user-instantiable class to the three files (open for writing; they stay
// open), and one "MC" line per class on standard output. descriptorOwners
// and methodOwners have a row for every descriptor id and every method id
// that a prototype carries; each row receives the symbols of the classes
// that declare that descriptor or method.
//
// Every class exists and its hierarchy is computed; every user-instantiable
// class above 2 has an instance (its first instance is the prototype), else
// EmptyInstanceListForMetaClass; an id that a name table or an owners table
// does not cover is reported by TabIndexOutOfRange.
void WriteToCls(FILE* classFile, FILE* descriptorFile, FILE* methodFile, Tableau<Tableau<int>*>& descriptorOwners,
                Tableau<Tableau<int>*>& methodOwners);

#endif
