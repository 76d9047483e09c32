/* The LZMA headers include this wherever _WIN32 is defined, as the cross compiler does, for the
   sake of one type. */
#pragma once

typedef unsigned int DWORD;
