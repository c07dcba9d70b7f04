/*
 * main.h: what start-up shares with the rest of the program.
 */
#ifndef ZQ_CONFIG_MAIN_H
#define ZQ_CONFIG_MAIN_H

#include "settings/cmdline.h"

#endif
