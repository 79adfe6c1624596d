/*
 * Tests lookups over the SLI port map file at KAVMOD_SLI_PORTMAP_FILE. The lookups map supervisor
 * asic/core/port triples to GPNs (field ids) and line-card slots, and map GPNs back to supervisor
 * or line-card records with their SerDes lists. The file also covers the mode and speed code
 * tables. map_doc places the fields in the first sli_portmap element, after an unrelated element,
 * and adds a second sli_portmap whose id 999 is never found. The library keeps the parsed document
 * and the file's stat in prev_file_attr, so tests that rewrite the file set a new modification
 * time to make it reload.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "kavmod_fixture.h"

namespace {

constexpr const char* kFile = KAVMOD_SLI_PORTMAP_FILE;

// One "field" element of the map.
std::string field(const std::string& attrs) { return "  <field " + attrs + "/>\n"; }

// num_fields is passed as raw attribute text, so a test can omit it or give values past 16 bits.
std::string map_doc(const std::string& num_fields, const std::string& fields) {
  return "<?xml version=\"1.0\"?>\n<chassis>\n <other/>\n <sli_portmap " + num_fields + ">\n" + fields +
         " </sli_portmap>\n <sli_portmap num_fields=\"9\"><field id=\"999\" "
         "in_use=\"1\"/></sli_portmap>\n</chassis>\n";
}

// 101 is in use on slot 3 with a mode and two SerDes. 102 is not in use. 103 is in use on slot 4.
// 104 is in use on slot 3 with no mode or SerDes. 105 has in_use 2.
const std::string kFields =
    field(
        "id=\"101\" in_use=\"1\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"5\" sup_mac_port=\"7\" "
        "sup_mac_core_id=\"1\" sli_mode=\"PAM4_60G_R2\" sup_serdes_list=\"4, 5\" slotnum=\"3\" "
        "lc_asic_id=\"1\" "
        "lc_core_id=\"0\" lc_port_id=\"9\" lc_serdes_list=\"12\"") +
    field(
        "id=\"102\" in_use=\"0\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"6\" slotnum=\"3\" "
        "lc_asic_id=\"0\" lc_core_id=\"0\" lc_port_id=\"1\"") +
    field(
        "id=\"103\" in_use=\"1\" sup_asic_id=\"1\" sup_core_id=\"1\" sup_port_id=\"2\" sup_mac_port=\"70\" "
        "sup_mac_core_id=\"0\" sli_mode=\"PAM4_120G_R4\" sup_serdes_list=\"1, 2, 3, 4\" slotnum=\"4\" "
        "lc_asic_id=\"2\" lc_core_id=\"1\" lc_port_id=\"40\" lc_serdes_list=\"7, 8\"") +
    field(
        "id=\"104\" in_use=\"1\" sup_asic_id=\"2\" sup_core_id=\"0\" sup_port_id=\"1\" slotnum=\"3\" "
        "lc_asic_id=\"0\" lc_core_id=\"1\" lc_port_id=\"3\"") +
    field("id=\"105\" in_use=\"2\" sup_asic_id=\"2\" sup_core_id=\"0\" sup_port_id=\"9\" slotnum=\"3\"");

class SliPortMap : public KavmodFixture {
 protected:
  void write_map(const std::string& doc) { root_->write_file(kFile, doc); }
  // Sets the file's modification time (seconds since the epoch).
  void set_mtime(long seconds) {
    // Access and modification times are both set to the given second with zero nanoseconds.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, root_->path(kFile).c_str(), times, 0), 0);
  }
  // Packs the triple in the order the lookup reads it: asic, core, port.
  static int gpn_of(u16 asic, u16 core, u16 port, u16* gpn) {
    const u16 sup[3] = {asic, core, port};
    return vormgr_kavmod_sup_sli_to_gpn(sup, gpn);
  }
};

// Both lookups must agree on the status for each triple. Port 7 is only entry 101's sup_mac_port,
// so the match is on sup_port_id alone.
TEST_F(SliPortMap, SupervisorPortLookups) {
  write_map(map_doc("num_fields=\"5\"", kFields));
  struct Row {
    u16 asic, core, port;
    int status;
    u16 gpn, slot;
  } rows[] = {
      {0, 0, 5, 0, 101, 3},                      // first entry
      {1, 1, 2, 0, 103, 4}, {0, 0, 6, 1, 0, 0},  // its only entry is not in use
      {2, 0, 9, 1, 0, 0},                        // in_use other than 1
      {0, 0, 7, 1, 0, 0},                        // no entry
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.port);
    const u16 sup[3] = {r.asic, r.core, r.port};
    u16 gpn = 0, slot = 0;
    EXPECT_EQ(vormgr_kavmod_sup_sli_to_gpn(sup, &gpn), r.status);
    EXPECT_EQ(vormgr_kavmod_sup_sli_to_lc_slotnum(sup, &slot), r.status);
    EXPECT_EQ(gpn, r.gpn);
    EXPECT_EQ(slot, r.slot);
  }
  u16 gpn = 0;
  EXPECT_EQ(vormgr_kavmod_sup_sli_to_gpn(nullptr, &gpn), 1);
}

TEST_F(SliPortMap, GpnLookupsFillTheRecord) {
  write_map(map_doc("num_fields=\"5\"", kFields));
  sli_port_info info;
  std::memset(&info, 0xAA, sizeof info);
  ASSERT_EQ(vormgr_kavmod_gpn_to_sup_sli(101, &info), 0);
  EXPECT_EQ(info.asic_id, 0);
  EXPECT_EQ(info.core_id, 0);
  EXPECT_EQ(info.port_id, 5);
  EXPECT_EQ(info.mac_port, 7);
  EXPECT_EQ(info.mac_core_id, 1);
  EXPECT_EQ(info.mode, KAVMOD_SLI_MODE_PAM4_60G_R2);
  // Slots past the listed SerDes are zeroed, not left at 0xAAAA.
  EXPECT_EQ(std::vector<u16>(info.serdes, info.serdes + 4), (std::vector<u16>{4, 5, 0, 0}));

  std::memset(&info, 0xAA, sizeof info);
  u16 slot = 0;
  ASSERT_EQ(vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(103, &info, &slot), 0);
  EXPECT_EQ(slot, 4);
  EXPECT_EQ(info.asic_id, 2);
  EXPECT_EQ(info.core_id, 1);
  EXPECT_EQ(info.port_id, 40);
  EXPECT_EQ(info.mac_port, 0xAAAA);  // the MAC fields are the supervisor's: left as they were
  EXPECT_EQ(info.mac_core_id, 0xAAAA);
  EXPECT_EQ(info.mode, KAVMOD_SLI_MODE_PAM4_120G_R4);
  EXPECT_EQ(std::vector<u16>(info.serdes, info.serdes + 4), (std::vector<u16>{7, 8, 0, 0}));

  // An entry without a mode is an unrecognised mode text.
  ASSERT_EQ(vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(104, &info, &slot), 0);
  // Entry 104 has no sli_mode, so the mode falls back to NRZ_10G and the unknown-mode error is
  // traced.
  EXPECT_EQ(info.mode, KAVMOD_SLI_MODE_NRZ_10G);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unknown port_mode returning XFI mode"));

  EXPECT_EQ(vormgr_kavmod_gpn_to_sup_sli(102, &info), 1);  // not in use
  EXPECT_EQ(vormgr_kavmod_gpn_to_lc_sli_plus_slotnum(102, &info, &slot), 1);
  EXPECT_EQ(vormgr_kavmod_gpn_to_sup_sli(999, &info), 1);  // only in a second map element
}

// GPNs come back in document order. 102 (not in use) and 105 (in_use 2) are left out, and a slot
// with no ports returns 0 with count 0.
TEST_F(SliPortMap, GpnsOfASlot) {
  write_map(map_doc("num_fields=\"5\"", kFields));
  struct Row {
    u16 slot;
    std::vector<u16> gpns;
  } rows[] = {{3, {101, 104}}, {4, {103}}, {9, {}}};
  for (const Row& r : rows) {
    u16 gpns[KAVMOD_SLOT_MAX_GPNS] = {};
    u16 count = 77;
    EXPECT_EQ(vormgr_kavmod_slotnum_to_lc_gpns(r.slot, &count, gpns), 0);
    EXPECT_EQ(std::vector<u16>(gpns, gpns + count), r.gpns) << r.slot;
  }
}

// Fifty in-use fields all name slot 5. Only the first KAVMOD_SLOT_MAX_GPNS are stored, so the last
// stored is GPN 48. The guard entries past the capacity stay 0xBEEF, and the overflow is traced.
TEST_F(SliPortMap, GpnsOfASlotStopAtItsCapacity) {
  std::string fields;
  for (int i = 1; i <= 50; ++i)
    fields += field("id=\"" + std::to_string(i) + "\" in_use=\"1\" slotnum=\"5\"");
  write_map(map_doc("num_fields=\"50\"", fields));
  u16 gpns[KAVMOD_SLOT_MAX_GPNS + 4];
  std::fill(std::begin(gpns), std::end(gpns), 0xBEEF);
  u16 count = 0;
  EXPECT_EQ(vormgr_kavmod_slotnum_to_lc_gpns(5, &count, gpns), 0);
  EXPECT_EQ(count, KAVMOD_SLOT_MAX_GPNS);
  EXPECT_EQ(gpns[KAVMOD_SLOT_MAX_GPNS - 1], KAVMOD_SLOT_MAX_GPNS);
  for (u32 i = KAVMOD_SLOT_MAX_GPNS; i < std::size(gpns); ++i) EXPECT_EQ(gpns[i], 0xBEEF) << i;
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "slot 5 carries more than 48 GPNs"));
}

// num_fields caps how many field elements are visited, and the note element does not count. The
// match is the third field, so a count of 2 misses it. A missing count, or one whose low 16 bits
// are 0, also makes the slot lookup fail.
TEST_F(SliPortMap, FieldCountBoundsTheWalk) {
  const std::string two_others =
      field("id=\"1\" in_use=\"1\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"1\"") + "  <note/>\n" +
      field("id=\"2\" in_use=\"0\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"9\"");
  const std::string third =
      field("id=\"3\" in_use=\"1\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"9\" slotnum=\"2\"");
  struct Row {
    const char* num_fields;
    int status;
    int gpns_status;  // a usable count answers 0, found or not
  } rows[] = {
      {"num_fields=\"2\"", 1, 0},      // the match is the third field
      {"num_fields=\"3\"", 0, 0},      // other elements are not counted
      {"num_fields=\"65539\"", 0, 0},  // low 16 bits: 3
      {"num_fields=\"65536\"", 1, 1},  // low 16 bits: 0
      {"num_fields=\"0\"", 1, 1},     {"", 1, 1},
  };
  long mtime = 1000;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.num_fields);
    write_map(map_doc(r.num_fields, two_others + third));
    // Each row gets a later modification time so the rewritten file is parsed again instead of
    // answered from the cache.
    set_mtime(++mtime);
    u16 gpn = 0, count = 0, gpns[KAVMOD_SLOT_MAX_GPNS];
    EXPECT_EQ(gpn_of(0, 0, 9, &gpn), r.status);
    EXPECT_EQ(vormgr_kavmod_slotnum_to_lc_gpns(2, &count, gpns), r.gpns_status);
    // Entry 3 is the only port on slot 2, so count is 1 exactly when it was reached.
    EXPECT_EQ(count, r.status == 0 ? 1 : 0);
  }
}

TEST_F(SliPortMap, ParsedOnceUntilTheFileChanges) {
  const std::string port5 = "in_use=\"1\" sup_asic_id=\"0\" sup_core_id=\"0\" sup_port_id=\"5\"";
  write_map(map_doc("num_fields=\"1\"", field("id=\"101\" " + port5)));
  set_mtime(5000);
  u16 gpn = 0;
  ASSERT_EQ(gpn_of(0, 0, 5, &gpn), 0);
  EXPECT_EQ(gpn, 101);
  struct stat st;
  ASSERT_EQ(stat(root_->path(kFile).c_str(), &st), 0);
  EXPECT_EQ(prev_file_attr.st_ino, st.st_ino);
  // After a successful parse, prev_file_attr holds the file's inode and modification time, which
  // are compared on the next lookup.
  EXPECT_EQ(prev_file_attr.st_mtim.tv_sec, 5000);

  // Same inode and modification time: the cached document answers.
  write_map(map_doc("num_fields=\"1\"", field("id=\"202\" " + port5)));
  set_mtime(5000);
  ASSERT_EQ(gpn_of(0, 0, 5, &gpn), 0);
  EXPECT_EQ(gpn, 101);

  set_mtime(5001);
  ASSERT_EQ(gpn_of(0, 0, 5, &gpn), 0);
  EXPECT_EQ(gpn, 202);

  // A broken file fails the lookups until it changes again.
  write_map("<chassis><sli_portmap");
  set_mtime(5002);
  EXPECT_EQ(gpn_of(0, 0, 5, &gpn), 1);
  write_map(map_doc("num_fields=\"1\"", field("id=\"303\" " + port5)));
  set_mtime(5002);
  // The rewrite keeps modification time 5002, so the failed state stays and the lookup still fails
  // until the time moves to 5003.
  EXPECT_EQ(gpn_of(0, 0, 5, &gpn), 1);
  set_mtime(5003);
  ASSERT_EQ(gpn_of(0, 0, 5, &gpn), 0);
  EXPECT_EQ(gpn, 303);

  // A missing file fails them and forgets nothing.
  std::filesystem::remove(root_->path(kFile));
  u16 count = 9, gpns[KAVMOD_SLOT_MAX_GPNS];
  EXPECT_EQ(gpn_of(0, 0, 5, &gpn), 1);
  EXPECT_EQ(vormgr_kavmod_slotnum_to_lc_gpns(3, &count, gpns), 1);
  EXPECT_EQ(count, 0);
  // The failed stat leaves prev_file_attr at the last parsed file's time, 5003.
  EXPECT_EQ(prev_file_attr.st_mtim.tv_sec, 5003);
}

TEST_F(SliPortMap, SerdesLists) {
  // A text that is no list is refused whole: 1 and no number, never one made up
  // of what the text holds.
  struct Row {
    const char* text;
    int rc;
    std::vector<u16> serdes;
  } rows[] = {
      {"4, 5", 0, {4, 5, 0, 0}},
      {"12", 0, {12, 0, 0, 0}},
      {"1, 2, 3, 4, 5, 6", 0, {1, 2, 3, 4}},  // the record holds four
      {"4,", 0, {4, 0, 0, 0}},                // ends right after the comma
      {"", 0, {0, 0, 0, 0}},
      {nullptr, 0, {0, 0, 0, 0}},
      {"4,5", 0, {4, 5, 0, 0}},  // blanks around a number are passed over
      {"4,  5", 0, {4, 5, 0, 0}},
      {" 4 ,\t5 ", 0, {4, 5, 0, 0}},
      {"65535, 0", 0, {65535, 0, 0, 0}},
      {"65536", 1, {0, 0, 0, 0}},  // past a SerDes number's range
      {"4, x", 1, {0, 0, 0, 0}},
      {"4;5", 1, {0, 0, 0, 0}},
      {"4 5", 1, {0, 0, 0, 0}},
      {"4,, 5", 1, {0, 0, 0, 0}},  // an empty number
      {", 5", 1, {0, 0, 0, 0}},
      {"-4", 1, {0, 0, 0, 0}},
      {"1, 2, 3, 4, 5x", 1, {0, 0, 0, 0}},  // a fault past the fourth still refuses
  };
  for (const Row& r : rows) {
    // The guard after the record is filled with 0x5A and must stay intact, as must mode, so the
    // parser writes only the four serdes slots. Refused texts leave all four zeroed.
    struct {
      sli_port_info info;
      u16 guard[4];
    } rec;
    std::memset(&rec, 0x5A, sizeof rec);
    const char* shown = r.text ? r.text : "(null)";
    EXPECT_EQ(vormgr_kavmod_sli_parse_serdes_list(r.text, &rec.info), r.rc) << shown;
    EXPECT_EQ(std::vector<u16>(rec.info.serdes, rec.info.serdes + 4), r.serdes) << shown;
    EXPECT_EQ(rec.info.mode, 0x5A5A5A5Au);
    for (u16 g : rec.guard) EXPECT_EQ(g, 0x5A5A);
  }
  // A null record is refused with 1, even for a valid list.
  EXPECT_EQ(vormgr_kavmod_sli_parse_serdes_list("4, 5", nullptr), 1);
}

// Mode text is matched case-sensitively: the lower-case spelling and null both fall back to code
// 11 with the unknown-mode trace. Only the two PAM4 modes count as bundles, with 2 and 4 links and
// speed codes 20 and 21.
TEST_F(SliPortMap, ModeCodes) {
  struct Row {
    const char* text;
    u32 mode, bundle, links, speed;
    const char* name;
    bool traced;
  } rows[] = {
      {"NRZ_10G", 11, 0, 1, 7, "DEV_PORT_XFI", false},
      {"PAM4_60G_R2", 22, 1, 2, 20, "DEV_PORT_60G_R2", false},
      {"PAM4_120G_R4", 23, 1, 4, 21, "DEV_PORT_120G_R4", false},
      {"pam4_60g_r2", 11, 0, 1, 7, "DEV_PORT_XFI", true},
      {nullptr, 11, 0, 1, 7, "DEV_PORT_XFI", true},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    u32 mode = vormgr_kavmod_get_dev_port_mode_from_str(r.text);
    EXPECT_EQ(mode, r.mode);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "Unknown port_mode returning XFI mode"), r.traced);
    EXPECT_EQ(vormgr_kavmod_is_sli_bundle_mode(mode), r.bundle);
    EXPECT_EQ(vormgr_kavmod_sli_bundle_num_links(mode), r.links);
    EXPECT_EQ(vormgr_kavmod_sli_get_port_speed(mode), r.speed);
    EXPECT_STREQ(vormgr_kavmod_convert_sli_dev_port_mode_to_string(mode), r.name);
  }
}

// Only 10G (code 7) and 30G (code 13) are read. 40G and null fall back to 7 with a trace, even
// though code 8 prints as DEV_PORT_SPEED_40G. Codes with no name of their own, and codes past the
// table, print DEV_PORT_SPEED_1G.
TEST_F(SliPortMap, SpeedCodes) {
  struct Row {
    const char* text;
    u32 code;
  } reads[] = {
      {"DEV_PORT_SPEED_10G", 7}, {"DEV_PORT_SPEED_30G", 13}, {"DEV_PORT_SPEED_40G", 7}, {nullptr, 7}};
  for (const Row& r : reads) {
    vtlog_clear();
    EXPECT_EQ(vormgr_kavmod_get_dev_port_speed_from_str(r.text), r.code);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "Unknown speed type returning default 10G speed"),
              !r.text || std::strcmp(r.text, "DEV_PORT_SPEED_40G") == 0);
  }
  const char* names[] = {"DEV_PORT_SPEED_1G",   "DEV_PORT_SPEED_1G",  "DEV_PORT_SPEED_1G",
                         "DEV_PORT_SPEED_10G",  "DEV_PORT_SPEED_1G",  "DEV_PORT_SPEED_1G",
                         "DEV_PORT_SPEED_1G",   "DEV_PORT_SPEED_10G", "DEV_PORT_SPEED_40G",
                         "DEV_PORT_SPEED_100G", "DEV_PORT_SPEED_25G", "DEV_PORT_SPEED_1G",
                         "DEV_PORT_SPEED_5GB",  "DEV_PORT_SPEED_30G", "DEV_PORT_SPEED_1G"};
  for (u32 code = 0; code < std::size(names); ++code)
    EXPECT_STREQ(vormgr_kavmod_convert_dev_port_speed_to_string(code), names[code]) << code;
  EXPECT_STREQ(vormgr_kavmod_convert_dev_port_speed_to_string(0xFFFFFFFFu), "DEV_PORT_SPEED_1G");
}

}  // namespace
