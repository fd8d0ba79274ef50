/*
 * Holds the one shared trace hook, null until something sets it.
 */
#include "core/call_trace.h"

CallTraceHook callTraceHook = nullptr;
