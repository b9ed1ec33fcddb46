/*
 * Creates, copies and frees the typed value of one record field; only a STRING field owns memory,
 * sized once at construction.
 */
#include "kernel/io/StructField.h"

#include <cstdlib>
#include <cstring>

int gFieldMaxSize = 50;

StructField::StructField(ValueTypeId fieldType) : type(fieldType), size(0)
{
    value.d = 0.0;
    switch (type) {
    case INT:
        value.i = 0;
        break;
    case FLOAT:
        value.f = 0.0f;
        break;
    case STRING:
        size = gFieldMaxSize > 0 ? gFieldMaxSize : 1;
        value.s = static_cast<char*>(calloc(size, 1));
        break;
    default:
        break;
    }
}

StructField::~StructField()
{
    // For other types the union holds a number, not a pointer to free.
    if (type == STRING)
        free(value.s);
}

void StructField::CopyFrom(const StructField& source)
{
    switch (source.type) {
    case INT:
        value.i = source.value.i;
        break;
    case FLOAT:
        value.f = source.value.f;
        break;
    case DOUBLE:
        value.d = source.value.d;
        break;
    case STRING:
        // Only into a string buffer, and never past its end.
        if (type == STRING) {
            // strncpy writes no NUL when the source fills the room: with size 50, a 60-character
            // text leaves 49 characters and the NUL at index 49.
            strncpy(value.s, source.value.s, size - 1);
            value.s[size - 1] = '\0';
        }
        break;
    default:
        break;
    }
}
