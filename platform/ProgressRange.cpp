/*
 * Both setters go through SetRange, which checks before assigning, so raising Min to 150 while Max
 * is 100 throws.
 */
#include "platform/ProgressRange.h"

#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

void ProgressRange::SetMin(int value) { SetRange(value, max_); }

void ProgressRange::SetMax(int value) { SetRange(min_, value); }

void ProgressRange::SetRange(int min, int max) {
  if (max < min) throw Exception(FormatMessage(SPropertyOutOfRange, className_));
  min_ = min;
  max_ = max;
}
