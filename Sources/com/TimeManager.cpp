/*
 * Stores one tick's timing; realDelta always receives the same value as delta.
 */
#include "com/TimeManager.h"

namespace com
{

double TimeManager::delta = 0;
double TimeManager::time = 0;
double TimeManager::realDelta = 0;

void TimeManager::setDelta(double newDelta, double newTime)
{
    delta = newDelta;
    realDelta = newDelta;
    time = newTime;
}

} // namespace com
