// A test's window on the operations event timelines call: while a hook is
// set (only tests set one), each traced call reports its name, arguments and
// result. Unset, a traced call costs one test of a null pointer.
#pragma once

#include <initializer_list>

using CallTraceHook = void (*)(const char* name, const double* args, int count, bool hasResult, double result);
extern CallTraceHook callTraceHook;

// A call without a result: Walk(0, 0.8).
inline void TraceCall(const char* name, std::initializer_list<double> args) {
  if (callTraceHook != nullptr) callTraceHook(name, args.begin(), static_cast<int>(args.size()), false, 0.0);
}
// A call and the result it gives back (answered as it is): Spawn(...) = 4.
inline int TraceResult(const char* name, std::initializer_list<double> args, int result) {
  if (callTraceHook != nullptr) callTraceHook(name, args.begin(), static_cast<int>(args.size()), true, result);
  return result;
}
