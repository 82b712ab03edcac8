// Doubles of the key-condition operations, until the unit that builds them replaces this file.
#pragma once

// What the doubles answer: the key conditions of every flow hold (1) or not, and the first
// pressed direction slot.
extern int g_nDoubleKeyConditions;
extern int g_nDoubleFirstDirection;
