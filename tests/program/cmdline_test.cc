#include "support/xserver.h"

TEST(CommandLine, Placeholder) { SUCCEED(); }
