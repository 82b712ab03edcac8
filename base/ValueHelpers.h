// Small value helpers shared by both programs: clamping an int in place, stepping round a range
// and freeing a buffer.
#pragma once

#include <cstdlib>

// Sets value to min when it is below min and to max when it is above max (both bounds included);
// gives the value.
inline int ClampInt(int& value, int min, int max)
{
    if (value < min)
        value = min;
    else if (value > max)
        value = max;
    return value;
}

// value + step; a result below low becomes high and one above high becomes low (stepping through
// entries low..high round the ends).
inline int StepValueWrap(int value, int step, int low, int high)
{
    value += step;
    if (value < low)
        return high;
    if (value > high)
        return low;
    return value;
}

// Frees a buffer allocated with malloc and sets the pointer to null; a null pointer is left alone.
inline void FreeAndNull(char*& pointer)
{
    if (!pointer)
        return;
    std::free(pointer);
    pointer = nullptr;
}
