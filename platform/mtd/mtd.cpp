/*
 * Implements the mtd* PHY operations over the caller's MDIO callbacks, with answers that tests
 * script. Every operation logs its name, record, port and arguments under one recursive lock. Most
 * operations then go through run, which refuses an unloaded record or a null output, applies any
 * register effect through the callbacks, and fills outputs from a queued script or from defaults.
 * mtdLoadDriver marks a record loaded after probing a register, and mtdParallelMdioRamDownload
 * records which ports have started. The mtd_test_* functions queue answers, set eye data, read the
 * log and reset the shared state.
 */
#include "mtd.h"

#include <stdio.h>
#include <string.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mtd_test.h"

namespace {

// One scripted reply: the result code, the output values in parameter order, and how many calls it
// serves. A times of 0 keeps the reply at the front of its queue for good.
struct Answer {
  u32 result;
  std::vector<u64> outs;
  u32 times;  // 0: sticky
};

// answers maps (operation name, port or MTD_TEST_ANY_PORT) to a FIFO of replies. started holds the
// ports that a successful download listed. The eye halves stay empty until mtd_test_set_eye sizes
// both.
struct State {
  std::map<std::pair<std::string, u32>, std::deque<Answer>> answers;
  std::vector<mtd_test_call> log;
  std::set<u32> started;
  std::vector<u32> eye_upper;
  std::vector<u32> eye_lower;
};

// Recursive because mtdDidPhyAppCodeStart and mtdGetSerdesEyeStatistics hold it while run locks it
// again.
std::recursive_mutex g_lock;
State& state() {
  // Allocated once and never freed, so the state stays usable while other statics are destroyed.
  static auto* s = new State;
  return *s;
}

constexpr u16 kPmaControl = 0x0000;
constexpr u16 kPmaId2 = 0x0003;
constexpr u16 kReset = 0x8000;
constexpr u16 kLowPower = 0x0800;

// The name is cut to fit c.op and arguments past MTD_TEST_MAX_ARGS are dropped, so a log entry
// never overflows.
void log_call(const char* op, const mtd_dev* dev, u32 port, std::initializer_list<u32> args) {
  mtd_test_call c{};
  snprintf(c.op, sizeof c.op, "%s", op);
  c.dev = dev;
  c.port = port;
  for (u32 a : args) {
    if (c.count < MTD_TEST_MAX_ARGS) c.args[c.count++] = a;
  }
  state().log.push_back(c);
}

// The next scripted answer of (op, port), else of (op, any port).
bool take(const char* op, u32 port, Answer* out) {
  // The port's own queue is tried first; if it is missing or empty, the any-port queue answers.
  // Example: a reply with times 2 is copied out twice, the second call pops it, and a third call
  // gets the next entry.
  for (u32 key : {port, MTD_TEST_ANY_PORT}) {
    auto it = state().answers.find({op, key});
    if (it == state().answers.end() || it->second.empty()) continue;
    Answer& a = it->second.front();
    *out = a;
    if (a.times > 0 && --a.times == 0) it->second.pop_front();
    return true;
  }
  return false;
}

// An output of an operation: where it goes and how wide it is.
struct Out {
  void* p;
  unsigned bytes;
};
template <typename T>
Out out(T* p) {
  return Out{p, sizeof(T)};
}

// Writes by the output's width and truncates: 0x1234 stored to a u8 output gives 0x34. Any width
// other than 1, 2 or 4 is written as 8 bytes.
void store(const Out& o, u64 v) {
  switch (o.bytes) {
    case 1:
      *static_cast<u8*>(o.p) = static_cast<u8>(v);
      break;
    case 2:
      *static_cast<u16*>(o.p) = static_cast<u16>(v);
      break;
    case 4:
      *static_cast<u32*>(o.p) = static_cast<u32>(v);
      break;
    default:
      *static_cast<u64*>(o.p) = v;
      break;
  }
}

using Effect = u32 (*)(mtd_dev* dev, u16 port);

// The common course of an operation: logged; refused (1) on a record that is
// not loaded or a null output; the register effect; then the scripted answer
// or the stand-in's own (result 0, the default outputs).
u32 run(const char* op, mtd_dev* dev, u16 port, std::initializer_list<u32> args,
        std::initializer_list<Out> outs, std::initializer_list<u64> defaults = {}, Effect effect = nullptr) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  log_call(op, dev, port, args);
  // The call is logged before these checks, so refused calls still appear in the log.
  if (!dev || dev->loaded != 1) return MTD_FAIL;
  for (const Out& o : outs) {
    if (!o.p) return MTD_FAIL;
  }
  // The register effect runs before the script is consulted, so a scripted failure still leaves
  // the register written.
  if (effect && effect(dev, port) != MTD_OK) return MTD_FAIL;
  Answer a{};
  const bool scripted = take(op, port, &a);
  // Scripted outputs replace the defaults entirely, and outputs without a value get 0. Example:
  // firmware version scripted with outs {3, 1} gives major 3, minor 1, inc 0, test 0.
  const std::vector<u64> values = scripted ? a.outs : std::vector<u64>(defaults);
  size_t i = 0;
  for (const Out& o : outs) {
    store(o, i < values.size() ? values[i] : 0);
    ++i;
  }
  // A scripted result is returned as given, so a test can make an operation answer any code.
  return scripted ? a.result : u32{MTD_OK};
}

// A missing read callback, or any nonzero callback return, becomes MTD_FAIL.
u32 read(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16* value) {
  if (!dev->read_mdio) return MTD_FAIL;
  return dev->read_mdio(dev, port, mmd, reg, value) == 0 ? MTD_OK : MTD_FAIL;
}

u32 modify(mtd_dev* dev, u16 port, u16 mmd, u16 reg, u16 clear, u16 set) {
  u16 v = 0;
  if (read(dev, port, mmd, reg, &v) != MTD_OK || !dev->write_mdio) return MTD_FAIL;
  // Example: v 0x0840 with clear 0x0800 gives 0x0040; with set 0x8000 instead it gives 0x8840.
  v = static_cast<u16>((v & ~clear) | set);
  return dev->write_mdio(dev, port, mmd, reg, v) == 0 ? MTD_OK : MTD_FAIL;
}

// The value read is discarded; only whether the callbacks reach the port matters.
u32 probe(mtd_dev* dev, u16 port) {
  u16 v = 0;
  return read(dev, port, 1, kPmaId2, &v);
}
u32 reset_effect(mtd_dev* dev, u16 port) { return modify(dev, port, 1, kPmaControl, 0, kReset); }
u32 low_power_on(mtd_dev* dev, u16 port) { return modify(dev, port, 1, kPmaControl, 0, kLowPower); }
u32 low_power_off(mtd_dev* dev, u16 port) { return modify(dev, port, 1, kPmaControl, kLowPower, 0); }

// A 32-bit multiply-xor hash of the image bytes, logged so tests can tell which image was
// downloaded without keeping a copy.
u32 digest(const u8* image, u32 size) {
  u32 h = 2166136261u;
  for (u32 i = 0; i < size; ++i) h = (h ^ image[i]) * 16777619u;
  return h;
}

u64 started(u16 port) { return state().started.count(port) ? 1 : 0; }

}  // namespace

extern "C" {

u32 mtdLoadDriver(mtd_read_mdio_fn read_mdio, mtd_write_mdio_fn write_mdio, mtd_wait_fn wait, u16 port,
                  u32 options, mtd_dev* dev, u16* error) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  log_call("mtdLoadDriver", dev, port, {options});
  // The record is filled before the probe, so after a failed probe it holds the new callbacks, but
  // this call does not set its loaded word.
  if (!dev || !read_mdio || !write_mdio) return MTD_FAIL;
  dev->port = port;
  dev->options = static_cast<u16>(options);
  dev->read_mdio = read_mdio;
  dev->write_mdio = write_mdio;
  dev->wait = wait;
  if (error) *error = 0;
  if (probe(dev, port) != MTD_OK) {
    if (error) *error = 1;
    return MTD_FAIL;
  }
  Answer a{};
  // A scripted failure returns its result with error left 0. A scripted success may set the loaded
  // word from outs[0]: a value of 2, for example, makes run treat the record as not loaded.
  if (take("mtdLoadDriver", port, &a)) {
    if (a.result != MTD_OK) return a.result;
    dev->loaded = a.outs.empty() ? 1 : static_cast<u32>(a.outs[0]);
    return MTD_OK;
  }
  dev->loaded = 1;
  return MTD_OK;
}

u32 mtdWait(mtd_dev* dev, u32 ms) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  // The port comes from the record, since this operation has no port argument.
  log_call("mtdWait", dev, dev ? dev->port : 0, {ms});
  if (!dev || !dev->wait) return MTD_FAIL;
  return dev->wait(dev, ms) == 0 ? MTD_OK : MTD_FAIL;
}

u32 mtdPutPhyInMdioDownloadMode(mtd_dev* dev, u16 port) {
  return run("mtdPutPhyInMdioDownloadMode", dev, port, {}, {});
}

u32 mtdParallelMdioRamDownload(mtd_dev* dev, const u8* image, u32 size, const u16* ports, u32 count,
                               u16* port_errors, u16* error) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  mtd_test_call c{};
  snprintf(c.op, sizeof c.op, "%s", "mtdParallelMdioRamDownload");
  c.dev = dev;
  c.port = dev ? dev->port : 0;
  // The log holds size, count and the image hash, then as many ports as MTD_TEST_MAX_ARGS leaves
  // room for.
  c.args[c.count++] = size;
  c.args[c.count++] = count;
  c.args[c.count++] = image ? digest(image, size) : 0;
  for (u32 i = 0; ports && i < count && c.count < MTD_TEST_MAX_ARGS; ++i) c.args[c.count++] = ports[i];
  state().log.push_back(c);
  if (error) *error = 0;
  // error was zeroed above whenever it was given, so every refusal here leaves it 0.
  if (!dev || dev->loaded != 1 || !image || (count && !ports) || !port_errors || !error) return MTD_FAIL;
  // Ports are probed in list order; the first unreachable one sets error 1, and no port is marked
  // started.
  for (u32 i = 0; i < count; ++i) {
    if (probe(dev, ports[i]) != MTD_OK) {
      *error = 1;
      return MTD_FAIL;
    }
  }
  Answer a{};
  // Looked up only under the any-port key, so a script for one port is not consulted here. A
  // scripted success falls through to mark the ports. A scripted failure puts outs[0] in error, or
  // 1 when there are no outputs.
  if (take("mtdParallelMdioRamDownload", MTD_TEST_ANY_PORT, &a) && a.result != MTD_OK) {
    *error = a.outs.empty() ? 1 : static_cast<u16>(a.outs[0]);
    return a.result;
  }
  // These ports make mtdDidPhyAppCodeStart default to 1 until mtd_test_reset.
  for (u32 i = 0; i < count; ++i) state().started.insert(ports[i]);
  return MTD_OK;
}

u32 mtdGetFirmwareVersion(mtd_dev* dev, u16 port, u8* major, u8* minor, u8* inc, u8* test) {
  return run("mtdGetFirmwareVersion", dev, port, {}, {out(major), out(minor), out(inc), out(test)});
}

u32 mtdDidPhyAppCodeStart(mtd_dev* dev, u16 port, u16* started_out) {
  // Locked here because started(port) is evaluated as an argument before run takes the lock.
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return run("mtdDidPhyAppCodeStart", dev, port, {}, {out(started_out)}, {started(port)});
}

u32 mtdIsPhyReadyAfterReset(mtd_dev* dev, u16 port, u16* ready) {
  return run("mtdIsPhyReadyAfterReset", dev, port, {}, {out(ready)}, {1});
}

u32 mtdRemovePhyLowPowerMode(mtd_dev* dev, u16 port) {
  return run("mtdRemovePhyLowPowerMode", dev, port, {}, {}, {}, low_power_off);
}
u32 mtdRemoveTunitLowPowerMode(mtd_dev* dev, u16 port) {
  return run("mtdRemoveTunitLowPowerMode", dev, port, {}, {}, {}, low_power_off);
}
u32 mtdPutTunitInLowPowerMode(mtd_dev* dev, u16 port) {
  return run("mtdPutTunitInLowPowerMode", dev, port, {}, {}, {}, low_power_on);
}
u32 mtdIsTunitResponsive(mtd_dev* dev, u16 port, u16* responsive) {
  return run("mtdIsTunitResponsive", dev, port, {}, {out(responsive)}, {1});
}
u32 mtdSoftwareReset(mtd_dev* dev, u16 port, u16 timeout_ms) {
  return run("mtdSoftwareReset", dev, port, {timeout_ms}, {}, {}, reset_effect);
}

u32 mtdGetCunitTopConfig(mtd_dev* dev, u16 port, u16* c0, u16* c1, u16* c2, u16* c3, u16* c4, u16* c5,
                         u16* c6) {
  return run("mtdGetCunitTopConfig", dev, port, {},
             {out(c0), out(c1), out(c2), out(c3), out(c4), out(c5), out(c6)});
}
u32 mtdSetCunitTopConfig(mtd_dev* dev, u16 port, u16 c0, u16 c1, u16 c2, u16 c3, u16 c4, u16 c5, u16 c6) {
  return run("mtdSetCunitTopConfig", dev, port, {c0, c1, c2, c3, c4, c5, c6}, {});
}
u32 mtdSetMacInterfaceControl(mtd_dev* dev, u16 port, u16 m0, u16 m1, u16 m2, u16 m3, u16 m4, u16 m5, u16 m6,
                              u16 m7) {
  return run("mtdSetMacInterfaceControl", dev, port, {m0, m1, m2, m3, m4, m5, m6, m7}, {});
}
u32 mtdUSXGMIIAutoNeg(mtd_dev* dev, u16 port, u16 enable, u16 restart) {
  return run("mtdUSXGMIIAutoNeg", dev, port, {enable, restart}, {});
}
u32 mtdRerunSerdesAutoInitUseAutoMode(mtd_dev* dev, u16 port) {
  return run("mtdRerunSerdesAutoInitUseAutoMode", dev, port, {}, {});
}

u32 mtdIsBaseTUp(mtd_dev* dev, u16 port, u16* speed, u16* link_up) {
  return run("mtdIsBaseTUp", dev, port, {}, {out(speed), out(link_up)});
}
u32 mtdGetForcedSpeed(mtd_dev* dev, u16 port, u16* forced, u16* speed) {
  return run("mtdGetForcedSpeed", dev, port, {}, {out(forced), out(speed)});
}
u32 mtdGetAutonegSpeedDuplexResolution(mtd_dev* dev, u16 port, u16* speed) {
  return run("mtdGetAutonegSpeedDuplexResolution", dev, port, {}, {out(speed)});
}
u32 mtdEnableSpeeds(mtd_dev* dev, u16 port, u16 speeds, u16 restart) {
  return run("mtdEnableSpeeds", dev, port, {speeds, restart}, {});
}
u32 mtdGetSpeedsEnabled(mtd_dev* dev, u16 port, u16* speeds) {
  return run("mtdGetSpeedsEnabled", dev, port, {}, {out(speeds)});
}
u32 mtdForceSpeed(mtd_dev* dev, u16 port, u16 forced_speed) {
  return run("mtdForceSpeed", dev, port, {forced_speed}, {});
}

u32 mtdSetTunitDeepMacLoopback(mtd_dev* dev, u16 port, u16 speed, u16 on) {
  return run("mtdSetTunitDeepMacLoopback", dev, port, {speed, on}, {});
}
u32 mtdSetTunitShallowLineLoopback(mtd_dev* dev, u16 port, u16 speed, u16 on) {
  return run("mtdSetTunitShallowLineLoopback", dev, port, {speed, on}, {});
}

u32 mtdGetLPIStatus(mtd_dev* dev, u16 port, u16* status_a, u16* status_b) {
  return run("mtdGetLPIStatus", dev, port, {}, {out(status_a), out(status_b)});
}
u32 mtdGetRxLPIIndication(mtd_dev* dev, u16 port, u16 status, u16* on) {
  return run("mtdGetRxLPIIndication", dev, port, {status}, {out(on)});
}
u32 mtdGetTxLPIIndication(mtd_dev* dev, u16 port, u16 status, u16* on) {
  return run("mtdGetTxLPIIndication", dev, port, {status}, {out(on)});
}
u32 mtdGetRxLPIReceived(mtd_dev* dev, u16 port, u16 status, u16* on) {
  return run("mtdGetRxLPIReceived", dev, port, {status}, {out(on)});
}
u32 mtdGetTxLPIReceived(mtd_dev* dev, u16 port, u16 status, u16* on) {
  return run("mtdGetTxLPIReceived", dev, port, {status}, {out(on)});
}
u32 mtdWakeErrorCount(mtd_dev* dev, u16 port, u16* count) {
  return run("mtdWakeErrorCount", dev, port, {}, {out(count)});
}
u32 mtdGetEEESupported(mtd_dev* dev, u16 port, u16* supported) {
  return run("mtdGetEEESupported", dev, port, {}, {out(supported)});
}
u32 mtdGetAdvert_EEE(mtd_dev* dev, u16 port, u16* advert) {
  return run("mtdGetAdvert_EEE", dev, port, {}, {out(advert)});
}
u32 mtdGetLP_Advert_EEE(mtd_dev* dev, u16 port, u16* advert) {
  return run("mtdGetLP_Advert_EEE", dev, port, {}, {out(advert)});
}
u32 mtdAdvert_EEE(mtd_dev* dev, u16 port, u16 advert, u16 restart) {
  return run("mtdAdvert_EEE", dev, port, {advert, restart}, {});
}
u32 mtdEeeBufferConfig(mtd_dev* dev, u16 port, u16 mode, u16 b0, u16 b1, u16 b2, u16 b3, u16 b4, u16 b5,
                       u16 b6, u16 b7) {
  return run("mtdEeeBufferConfig", dev, port, {mode, b0, b1, b2, b3, b4, b5, b6, b7}, {});
}

u32 mtdRun_CableDiagnostics(mtd_dev* dev, u16 port, u16 break_link, u16 disable_inter_pair) {
  return run("mtdRun_CableDiagnostics", dev, port, {break_link, disable_inter_pair}, {});
}
u32 mtdGet_CableDiagnostics_Status(mtd_dev* dev, u16 port, u16* done) {
  return run("mtdGet_CableDiagnostics_Status", dev, port, {}, {out(done)});
}
u32 mtdGet_CableDiagnostics_Results(mtd_dev* dev, u16 port, u8 status[4], u16 length[4]) {
  // With a null array, one null output is passed so that run logs the call and then refuses it
  // with 1.
  if (!status || !length) return run("mtdGet_CableDiagnostics_Results", dev, port, {}, {Out{nullptr, 1}});
  return run("mtdGet_CableDiagnostics_Results", dev, port, {},
             {out(&status[0]), out(&status[1]), out(&status[2]), out(&status[3]), out(&length[0]),
              out(&length[1]), out(&length[2]), out(&length[3])});
}

u32 mtdGetPRBSCounts(mtd_dev* dev, u16 port, u16 unit, u64* tx_count, u64* rx_count, u64* errors) {
  return run("mtdGetPRBSCounts", dev, port, {unit}, {out(tx_count), out(rx_count), out(errors)});
}
u32 mtdPRBSCounterReset(mtd_dev* dev, u16 port, u16 unit) {
  return run("mtdPRBSCounterReset", dev, port, {unit}, {});
}
u32 mtdSetPRBSClearOnRead(mtd_dev* dev, u16 port, u16 unit, u16 on) {
  return run("mtdSetPRBSClearOnRead", dev, port, {unit, on}, {});
}
u32 mtdSetPRBSWaitForLock(mtd_dev* dev, u16 port, u16 unit, u16 on) {
  return run("mtdSetPRBSWaitForLock", dev, port, {unit, on}, {});
}

u32 mtdGetSerdesEyeStatistics(mtd_dev* dev, u16 port, u16 lane, u32 upper[MTD_EYE_ROWS][MTD_EYE_COLUMNS],
                              u32 lower[MTD_EYE_ROWS][MTD_EYE_COLUMNS], u16* width, u16* height, u16* area) {
  // Held across run and the copy, so the outputs and the eye halves come from the same state.
  std::lock_guard<std::recursive_mutex> g(g_lock);
  if (!upper || !lower) return run("mtdGetSerdesEyeStatistics", dev, port, {lane}, {Out{nullptr, 2}});
  const u32 status =
      run("mtdGetSerdesEyeStatistics", dev, port, {lane}, {out(width), out(height), out(area)});
  // A refused call writes nothing; the halves come whole from the seam.
  if (!dev || dev->loaded != 1 || !width || !height || !area) return status;
  // Only refusal returns above; a scripted result other than MTD_OK still gets the halves copied.
  constexpr size_t kWords = MTD_EYE_ROWS * MTD_EYE_COLUMNS;
  const State& s = state();
  // Both halves hold kWords entries once mtd_test_set_eye has run; otherwise both are empty and
  // the caller's halves are zeroed.
  if (s.eye_upper.size() == kWords) {
    memcpy(upper, s.eye_upper.data(), kWords * sizeof(u32));
    memcpy(lower, s.eye_lower.data(), kWords * sizeof(u32));
  } else {
    memset(upper, 0, kWords * sizeof(u32));
    memset(lower, 0, kWords * sizeof(u32));
  }
  return status;
}

void mtd_test_answer(const char* op, u32 port, u32 result, const u64* outs, u32 count, u32 times) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  // Appended at the back, so earlier answers for the same key are served first.
  Answer a{result, std::vector<u64>(outs, outs + count), times};
  state().answers[{op, port}].push_back(std::move(a));
}

void mtd_test_set_eye(const u32* upper, const u32* lower) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  constexpr size_t kWords = MTD_EYE_ROWS * MTD_EYE_COLUMNS;
  State& s = state();
  s.eye_upper.assign(kWords, 0);
  s.eye_lower.assign(kWords, 0);
  // A null half stays all zeros; otherwise kWords values are read from the pointer.
  if (upper) s.eye_upper.assign(upper, upper + kWords);
  if (lower) s.eye_lower.assign(lower, lower + kWords);
}

// Device records belong to the caller and keep their loaded word; only the scripts, log, started
// ports and eye data are cleared here.
void mtd_test_reset(void) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  State& s = state();
  s.answers.clear();
  s.log.clear();
  s.started.clear();
  s.eye_upper.clear();
  s.eye_lower.clear();
}

u32 mtd_test_call_count(void) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  return static_cast<u32>(state().log.size());
}

int mtd_test_call_at(u32 index, mtd_test_call* out) {
  std::lock_guard<std::recursive_mutex> g(g_lock);
  // Answers 1 for a null out or an index past the end of the log, and 0 after copying the entry.
  if (!out || index >= state().log.size()) return 1;
  *out = state().log[index];
  return 0;
}

}  // extern "C"
