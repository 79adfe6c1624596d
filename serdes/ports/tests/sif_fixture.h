// Fixture of the stack-interface tests: the fake driver, the host's port
// objects with its stacking FEC model, the board's stacking values, the
// virtual clock and a clean set-up, with helpers that place fake SIF objects
// in dev_sif and read back what they were sent.
#pragma once
#include <map>
#include <vector>

#include "dev_port_stack.h"
#include "pardo_test.h"
#include "port_fixture.h"
#include "sif_fec.h"
#include "stack_board.h"
#include "ztime_test.h"

// A fake SIF object: it records the commands it gets and answers from a
// script per command code; commands 11 and 15 write their scripted word back.
struct fake_sif {
  dev_port_obj hdr;
  u32 index;  // its dev_sif entry
};
struct sif_command {
  u32 index, code, direction;
  bool operator==(const sif_command&) const = default;
};

class SifTest : public PortObjects {
 protected:
  VirtualClock clock;
  std::vector<fake_sif> fakes;
  void SetUp() override {
    PortObjects::SetUp();
    fec_host::reset();
    stack_board::reset();
    pardo_test_reset();
    forget();
  }
  void TearDown() override {
    if (!fakes.empty()) {  // the fakes are the fixture's, not the set-up's
      dev_sif = nullptr;
      dev_fec = nullptr;
      asic_handle = nullptr;
    }
    fec_host::reset();
    PortObjects::TearDown();
  }

  // dev_sif of `rows` rows of n entries, each a fake; dev_fec of the host's
  // FEC model for `fecs` FECs per row (none when 0).
  void place(u32 rows, u32 n, u32 fecs) {
    handles.assign(rows, 0);
    asic_handle = handles.data();
    fakes.assign(rows * n, fake_sif{});
    sif_table.assign(rows * n, nullptr);
    for (u32 i = 0; i < rows * n; ++i) {
      fakes[i].hdr.ft = &kFakeSifTable;
      fakes[i].index = i;
      sif_table[i] = &fakes[i];
    }
    dev_sif = sif_table.data();
    fec_table.assign(rows * fecs, nullptr);
    for (u32 i = 0; i < rows * fecs; ++i) {
      fec_table[i] = create(DEV_PORT_TYPE_FEC);
      dev_port_fec_cfg cfg{i, i / fecs, 4, 0};
      dev_port_init(fec_table[i], &cfg);
      owned_fecs.push_back(fec_table[i]);
    }
    dev_fec = fecs ? fec_table.data() : nullptr;
  }
  ~SifTest() override {
    for (void* f : owned_fecs) dev_free(f);
  }

  // The status of every later command of that code to the entry (all entries: ~0u).
  static void answer_sif(u32 code, u32 status, u32 index = ~0u) { s_status[{code, index}] = status; }
  // The word commands 11 and 15 write back at that entry.
  static void word_of(u32 index, u32 code, u32 word) { s_word[{code, index}] = word; }
  static std::vector<sif_command> sent() { return s_sent; }
  // Forgets the commands sent and the scripted answers.
  static void forget() {
    s_sent.clear();
    s_status.clear();
    s_word.clear();
  }
  static std::vector<sif_command> sent(u32 code) {
    std::vector<sif_command> out;
    for (const sif_command& c : s_sent)
      if (c.code == code) out.push_back(c);
    return out;
  }
  static std::vector<u32> indexes(u32 code) {
    std::vector<u32> out;
    for (const sif_command& c : sent(code)) out.push_back(c.index);
    return out;
  }

 private:
  std::vector<void*> sif_table, fec_table, owned_fecs;
  std::vector<u32> handles;
  static inline std::vector<sif_command> s_sent;
  static inline std::map<std::pair<u32, u32>, u32> s_status, s_word;

  static u32 lookup(const std::map<std::pair<u32, u32>, u32>& m, u32 code, u32 index, u32 otherwise) {
    auto it = m.find({code, index});
    if (it != m.end()) return it->second;
    it = m.find({code, ~0u});
    return it != m.end() ? it->second : otherwise;
  }
  static u32 fake_command(void* obj, dev_port_cmd_req* req) {
    const u32 index = static_cast<fake_sif*>(obj)->index;
    u32 direction = 0;
    if (req->code == DEV_PORT_CMD_SIF_SEQ || req->code == DEV_PORT_CMD_SIF_TUNE ||
        req->code == DEV_PORT_CMD_START_SERDES_NOWAIT_SYNC || req->code == DEV_PORT_CMD_CHK_SERDES_TXRXRDY ||
        req->code == DEV_PORT_CMD_START_SERDES_RX_SYNC)
      direction = static_cast<const dev_port_sif_dir_req*>(req->input)->direction;
    if (req->code == DEV_PORT_CMD_SIF_UPDATE)
      direction = static_cast<const dev_port_sif_update_req*>(req->input)->direction;
    s_sent.push_back({index, req->code, direction});
    if (req->code == DEV_PORT_CMD_SIF_TUNE_STATUS || req->code == DEV_PORT_CMD_SIF_LINK) {
      u32& word = *static_cast<u32*>(req->input);
      word = lookup(s_word, req->code, index, word);
    }
    return lookup(s_status, req->code, index, DEV_PORT_OK);
  }
  static inline const dev_port_ft kFakeSifTable = {nullptr,      nullptr, nullptr, nullptr, nullptr,
                                                   fake_command, nullptr, nullptr, nullptr};
};
