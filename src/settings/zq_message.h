/*
 * zq_message.h: the usage text.
 */
#ifndef ZQ_CONFIG_ZQ_MESSAGE_H
#define ZQ_CONFIG_ZQ_MESSAGE_H

/* The usage text printed by --help and after option errors, without the
   trailing newline that is added when it is printed. */
extern const char message_usage[];

#endif
