/*
 * Holds the fixed data of the predefined attributes, one row for each class, and writes their
 * construction trace. A row is bound to its class as a template argument in the header; the
 * constructor there hands the row's id and name to the base class, then passes the row and the
 * object's address to TracePredefinedAttribute. The rows are never changed, and tracing depends on
 * one global switch.
 */
#include "kernel/attributes/PredefinedAttributes.h"

#include <cstdio>

#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"

namespace {
// The names are arrays rather than literals because a row's name is a char*, to which a string
// literal does not convert. Their static storage keeps the pointers held by descriptors valid for
// the whole run.
char gTypeAttributeName[] = "typeAttribute";
char gInstantAttributeName[] = "instantAttribute";
char gDescriptorIdAttributeName[] = "descriptorIdAttribute";
char gDescriptorNameAttributeName[] = "descriptorNameAttribute";
char gEntityIdAttributeName[] = "entityIdAttribute";
char gEntityNameAttributeName[] = "entityNameAttribute";
char gTimeDomainAttributeName[] = "timeDomainAttribute";
char gAnonymousIntTabAttributeName[] = "anonymousIntTabAttribute";
char gAnonymousFloatTabAttributeName[] = "anonymousFloatTabAttribute";
char gCurrentElementIndexName[] = "currentElementIndex";
char gAnonymousIntAttributeName[] = "anonymousIntAttribute";
char gAnonymousFloatAttributeName[] = "anonymousFloatAttribute";
char gAnonymousDoubleAttributeName[] = "anonymousDoubleAttribute";
char gAnonymousStringAttributeName[] = "anonymousStringAttribute";
char gAnonymousEntityAttributeName[] = "anonymousEntityAttribute";
} // namespace

// The kind in parentheses names the base class.
const PredefinedAttributeRow kTypeAttributeRow = {Z_TYPE_ATTRIBUTE, gTypeAttributeName,
                                                  "\n+Construction de -TypeAttribute- (I-constant) "};
// The rows are const yet visible to other units because the header declares them extern first;
// without that declaration they would be local to this unit. Their contents are constant addresses
// and ids, so they are filled before any constructor of a static object can read them.
const PredefinedAttributeRow kInstantAttributeRow = {Z_INSTANT_ATTRIBUTE, gInstantAttributeName,
                                                     "\n+Construction de -InstantAttribute- (I-constant) "};
const PredefinedAttributeRow kDescriptorIdAttributeRow = {
    Z_DESCRIPTOR_ID_ATTRIBUTE, gDescriptorIdAttributeName,
    "\n+Construction de -DescriptorIdAttribute- (I-constant) "};
const PredefinedAttributeRow kDescriptorNameAttributeRow = {
    Z_DESCRIPTOR_NAME_ATTRIBUTE, gDescriptorNameAttributeName,
    "\n+Construction de -DescriptorNameAttribute- (Str-constant) "};
const PredefinedAttributeRow kEntityIdAttributeRow = {Z_ENTITY_ID_ATTRIBUTE, gEntityIdAttributeName,
                                                      "\n+Construction de -EntityIdAttribute- (I-constant) "};
const PredefinedAttributeRow kEntityNameAttributeRow = {
    Z_ENTITY_NAME_ATTRIBUTE, gEntityNameAttributeName,
    "\n+Construction de -EntityNameAttribute- (Str-constant) "};
// The kind in the text is not derived from the base class: a change of base in the header needs
// the same change here.
const PredefinedAttributeRow kTimeDomainAttributeRow = {
    Z_TIME_DOMAIN_ATTRIBUTE, gTimeDomainAttributeName,
    "\n+Construction de -TimeDomainAttribute- (IntDom-constant) "};
const PredefinedAttributeRow kAnonymousIntTabAttributeRow = {
    Z_ANONYMOUS_INT_TAB_ATTRIBUTE, gAnonymousIntTabAttributeName,
    "\n+Construction de -AnonymousIntTabAttribute- (IntTab-constant) "};
const PredefinedAttributeRow kAnonymousFloatTabAttributeRow = {
    Z_ANONYMOUS_FLOAT_TAB_ATTRIBUTE, gAnonymousFloatTabAttributeName,
    "\n+Construction de -AnonymousFloatTabAttribute- (FloatTab-constant) "};
// The variables start here, with ids resuming at 12 after the constants' 9.
const PredefinedAttributeRow kCurrentElementIndexRow = {
    Z_CURRENT_ELEMENT_INDEX, gCurrentElementIndexName,
    "\n+Construction de -CurrentElementIndex- (Int-variable) "};
const PredefinedAttributeRow kAnonymousIntAttributeRow = {
    Z_ANONYMOUS_INT_ATTRIBUTE, gAnonymousIntAttributeName,
    "\n+Construction de -AnonymousIntAttribute- (Int-variable) "};
const PredefinedAttributeRow kAnonymousFloatAttributeRow = {
    Z_ANONYMOUS_FLOAT_ATTRIBUTE, gAnonymousFloatAttributeName,
    "\n+Construction de -AnonymousFloatAttribute- (Float-variable) "};
const PredefinedAttributeRow kAnonymousDoubleAttributeRow = {
    Z_ANONYMOUS_DOUBLE_ATTRIBUTE, gAnonymousDoubleAttributeName,
    "\n+Construction de -AnonymousDoubleAttribute- (Double-variable) "};
const PredefinedAttributeRow kAnonymousStringAttributeRow = {
    Z_ANONYMOUS_STRING_ATTRIBUTE, gAnonymousStringAttributeName,
    "\n+Construction de -AnonymousStringAttribute- (Str-variable) "};
const PredefinedAttributeRow kAnonymousEntityAttributeRow = {
    Z_ANONYMOUS_ENTITY_ATTRIBUTE, gAnonymousEntityAttributeName,
    "\n+Construction de -AnonymousEntityAttribute- (Entity-variable) "};

// Runs once the base is built but before the body of the attribute's own constructor, so a default
// set there, as in DescriptorIdAttribute, is not yet in place. Only the address is used. Copying
// an attribute does not come through here, since only the default constructor calls it.
void TracePredefinedAttribute(const PredefinedAttributeRow& row, const void* address)
{
    if (g_ZK_TraceNewDelMode) {
        // fputs adds no newline, so the address can follow the text on the same line; the newline
        // that opens each text separates it from earlier output.
        fputs(row.trace, stdout);
        ReportAddress(address);
    }
}
