# The window's print dialog (GtkPrintUnixDialog) has its header in GTK's unix-print module.
pkg_check_modules(GTK3_UNIX_PRINT REQUIRED IMPORTED_TARGET gtk+-unix-print-3.0)
target_link_libraries(raskroy_gtk PRIVATE PkgConfig::GTK3_UNIX_PRINT)
