/*
 * Gives the axis value shared by both plots its single definition.
 */
#include "lessons/fibonacci/EscalaY.h"

int32_t EscalaY = 0;
