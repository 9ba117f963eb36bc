// Preloaded into XFoil by the tests: it keeps XFoil from trapping floating-point exceptions,
// which it otherwise does when run without a display.
extern "C" void _gfortran_set_fpe(int) {}
