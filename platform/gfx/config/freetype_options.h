/* FreeType for fonts in memory: outlines only, hinted by the auto-hinter. A font's own bytecode is
   never run. */
#pragma once

#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_MAX_MODULES 8
/* On the stack, which is small in a firmware. */
#define FT_RENDER_POOL_SIZE 16384L

#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_12

#define AF_CONFIG_OPTION_CJK

/* Needed to compile, but without effect: there are no Type 1 fonts and stems are not darkened. */
#define T1_MAX_CHARSTRINGS_OPERANDS 1
#define T1_MAX_SUBRS_CALLS 1
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X1 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y1 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X2 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y2 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X3 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y3 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_X4 0
#define CFF_CONFIG_OPTION_DARKENING_PARAMETER_Y4 0
