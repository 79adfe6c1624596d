// The library's own log10, exported with C linkage as the eye scan's callers
// expect: -14.0 for 0 (a point without errors), else ln(x) / ln(10). It lives
// in a file of its own, away from <cmath>, whose declaration it replaces
// inside this library only; the host keeps the maths library's.
extern "C" double log(double x);

extern "C" double log10(double x) {
  if (x == 0) return -14.0;
  return log(x) / 2.302585092994046;
}
