/*
 * Turns the faults found by the header's inline checks into Exceptions, keeping that type out of
 * the header.
 */
#include "core/ExtendedMath.h"

#include "platform/Exception.h"

void ThrowInvalidOperation() { throw Exception(SInvalidOperation); }
void ThrowZeroDivide() { throw Exception(SZeroDivide); }
void ThrowOverflow() { throw Exception(SOverflow); }
void ThrowDivByZero() { throw Exception(SDivByZero); }
