// The host's application id, under which the loaded driver traces (what the
// demo host defines); kept apart from the device-object headers.
extern "C" int VT_APPID;
int VT_APPID = 0;
