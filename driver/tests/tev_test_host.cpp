// What the host process supplies to the driver in these tests: its trace module.
#include "vtlog.h"

extern "C" int VT_APPID;
int VT_APPID = vtlog_register_module("tev_test_host");
