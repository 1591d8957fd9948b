// Leaks the leak checker should not blame on us: the GL driver and its compiler keep
// allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:kms_swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libdbus-1.so\n"
         "leak:libX11.so\n";
}
