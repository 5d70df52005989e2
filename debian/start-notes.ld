/* Drops the package notes (.note.package) that the C library's start files
   may carry: those of Debian's arm64 cross toolchain name the toolchain's
   own package (cross-toolchain-base, amd64), which a crash reporter would
   take for the program's. Added to the default linker script, not in its
   stead. The linker's own --package-metadata note would go with them, as
   it is attached to the first input file, the start file. */
SECTIONS
{
  /DISCARD/ : { *crt1.o(.note.package) }
}
INSERT BEFORE .interp;
