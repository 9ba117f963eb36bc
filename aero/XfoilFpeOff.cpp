// Preloaded into XFoil (LD_PRELOAD): the Debian build asks the Fortran runtime to trap
// floating-point exceptions, and a viscous sweep run without a display then dies with SIGFPE
// partway. Replacing the runtime's switch with one that does nothing lets XFoil go on.
extern "C" void _gfortran_set_fpe(int) {}
