// The program's version: --version prints it, the package build reads it from here.
#pragma once

#define RASKROY_VERSION "1.0.0"
