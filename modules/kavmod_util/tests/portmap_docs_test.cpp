/*
 * Tests the kavmod port-map readers and writers against XML documents and properties that each
 * test writes into a property tree under the fixture's root. Helper functions build front-panel
 * documents (switch, module and field elements) and line-card documents. The PortMapDocs fixture
 * turns a slot and property name into a path under kRp, so a test can put content in and read it
 * back. Each test calls one library function, then checks its status, the records it filled and
 * the error or notice lines captured by vtlog. Later tests cover speed-code round trips, port
 * index lookup, the empty-document writers, the portmap status text, the configured-port bitmap
 * and the app-interface check.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kavmod_fixture.h"

namespace {

// Returns the raw in-memory bytes of v (four characters, host byte order), so a test can store or
// compare a 32-bit property value such as port_cfg_active exactly as it is kept.
std::string word(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

// Every attribute except id, port, maxspeed and the appended extra text is fixed. For example,
// fp_field(5, 12) gives asic 1, core 1, port 12, mac 9, contextid 3, subport 2, gpn 70000, active
// 1 and stub 0, which the first test checks back field by field.
std::string fp_field(int id, int port, const char* speed = "DEV_PORT_SPEED_10G",
                     const std::string& extra = "") {
  return "<field id=\"" + std::to_string(id) + "\" asic=\"1\" core=\"1\" port=\"" + std::to_string(port) +
         "\" mac=\"9\" contextid=\"3\" subport=\"2\" maxspeed=\"" + speed +
         "\" gpn=\"70000\" active=\"1\" stub=\"0\"" + extra + "/>\n";
}

// Wraps field text in a module element whose attributes (num, name, num_fields) the caller spells
// out, so the error tests can leave any of them out.
std::string module(const std::string& attrs, const std::string& fields) {
  return "<module " + attrs + ">\n" + fields + "</module>\n";
}

std::string fp_doc(const std::string& modules) {
  return "<?xml version=\"1.0\"?>\n<switch>\n" + modules + "</switch>\n";
}

// Fixes mac, contextid, asic_id, both internal ports, max_speed and asic_subport. attrs supplies
// id, asicport and any sli_mac values, so a field without sli_mac_sup1 shows which default the
// reader uses.
std::string lc_field(const std::string& attrs) {
  return "<field mac=\"4\" contextid=\"1\" asic_id=\"0\" internal_port_sup0=\"20\" internal_port_sup1=\"21\" "
         "max_speed=\"DEV_PORT_SPEED_25G\" asic_subport=\"6\" " +
         attrs + "/>\n";
}

class PortMapDocs : public KavmodFixture {
 protected:
  // Builds kRp/object/slot/property. For slot 4 and fp_portmap.xml that is kRp +
  // "/lcportmap/4/fp_portmap.xml", the same path the "not xml" row expects in its parse trace.
  std::string prop_path(int slot, const char* property, const char* object = "lcportmap") const {
    return std::string(kRp) + "/" + object + "/" + std::to_string(slot) + "/" + property;
  }
  void put(int slot, const char* property, const std::string& content, const char* object = "lcportmap") {
    root_->write_file(prop_path(slot, property, object), content);
  }
  std::string got(int slot, const char* property, const char* object = "lcportmap") const {
    return read(prop_path(slot, property, object));
  }
  // A non-zero status is recorded as a test failure, but the pointer is still returned and may
  // stay null. Callers end each context with proptree_terminate.
  proptree_ctx* open_store() {
    proptree_ctx* ctx = nullptr;
    EXPECT_EQ(proptree_initialize(kRp, &ctx), 0);
    return ctx;
  }
};

// Only the third module's fields come back. The module with num 3 and the one named uplinks are
// passed over, and num 260 named interfaceblock_a is read for slot 4. Inside it, id 0 is rejected,
// the comment is skipped, the note element is traced, and ids 5 and 7 are kept, so 2 valid ports
// are read against 3 announced.
TEST_F(PortMapDocs, FrontPanelInterfaceBlockInDocumentOrder) {
  put(4, "fp_portmap.xml",
      fp_doc(module("num=\"3\" name=\"interfaceblock\" num_fields=\"1\"", fp_field(1, 1)) +
             module("num=\"4\" name=\"uplinks\" num_fields=\"1\"", fp_field(2, 2)) +
             module("num=\"260\" name=\"interfaceblock_a\" num_fields=\"3\"",
                    fp_field(0, 3) + "  <!-- spare -->\n  <note>x</note>\n" + fp_field(5, 12) +
                        fp_field(7, 13, "DEV_PORT_SPEED_25GB"))));
  fp_port_entry entries[4];
  // Filling with 0xEE makes any entry the reader does not write keep lpn 0xEEEE, which the check
  // on entries[2] relies on.
  std::memset(entries, 0xEE, sizeof entries);
  // Starts at 99 so the assertion proves the reader overwrites count.
  u8 count = 99;
  ASSERT_EQ(kavmodlib_get_fp_portmap(4, 4, entries, &count), 0);
  ASSERT_EQ(count, 2);
  const fp_port_entry& e = entries[0];
  EXPECT_EQ(e.lpn, 5);
  EXPECT_EQ(e.asic, 1);
  EXPECT_EQ(e.core, 1);
  EXPECT_EQ(e.port, 12);
  EXPECT_EQ(e.mac, 9);
  EXPECT_EQ(e.context_id, 3);
  EXPECT_EQ(e.subport, 2);
  // The default maxspeed text DEV_PORT_SPEED_10G is stored as code 9.
  EXPECT_EQ(e.max_speed, 9u);
  // gpn 70000 does not fit in 16 bits, so the stored value is 70000 - 65536 = 4464, and the
  // expectation is cast the same way.
  EXPECT_EQ(e.gpn, static_cast<u16>(70000));
  EXPECT_EQ(e.active, 1);
  EXPECT_EQ(e.stub, 0);
  EXPECT_EQ(entries[1].lpn, 7);
  EXPECT_EQ(entries[1].max_speed, 0u);  // "25GB" is the written text, not a read one
  EXPECT_EQ(entries[2].lpn, 0xEEEE);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: Unsupported port speed DEV_PORT_SPEED_25GB."));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: interface tag parse: invalid lpn 0 at 0 in asic-info."));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unsupported element(note) content(x) at 0 in asic-info."));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: valid port counter 2 <> num_fileds 3"));
  // lpn 7 sits at array position 1, behind lpn 5, so the index lookup agrees with the order the
  // reader stored.
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(entries, count, 7), 1u);
}

// num_fields announces 3, but the caller's maximum of 2 ends the walk. entries[2] keeps its fill
// value, and the announced-versus-valid mismatch is still traced.
TEST_F(PortMapDocs, FrontPanelReadStopsAtTheCallersMaximum) {
  put(2, "fp_portmap.xml",
      fp_doc(module("num=\"2\" name=\"interfaceblock\" num_fields=\"3\"",
                    fp_field(1, 1) + fp_field(2, 2) + fp_field(3, 3))));
  fp_port_entry entries[3];
  std::memset(entries, 0xEE, sizeof entries);
  u8 count = 0;
  ASSERT_EQ(kavmodlib_get_fp_portmap(2, 2, entries, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(entries[1].lpn, 2);
  EXPECT_EQ(entries[2].lpn, 0xEEEE);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "valid port counter 2 <> num_fileds 3"));
}

// Each row feeds one malformed or partial document for slot 4 and expects a status, plus the
// specific trace where one is given. The "no block" row has no module named interfaceblock, and it
// succeeds with zero ports.
TEST_F(PortMapDocs, FrontPanelReadErrors) {
  const std::string block = "num=\"4\" name=\"interfaceblock\" num_fields=\"1\"";
  struct Row {
    const char* what;
    std::string content;  // empty: property absent
    int status;
    const char* trace;
  } rows[] = {
      {"absent", "", 1, "objname(lcportmap/4) property(fp_portmap.xml) not present, status 2"},
      {"not xml", "<switch", 1, "Failed to parse XML file: /tmp/rp/proptree/lcportmap/4/fp_portmap.xml"},
      {"root", "<linecard/>", 1, "KAVMODLIB: missing tag: switch."},
      {"num", fp_doc(module("name=\"interfaceblock\"", "")), 1, "Unable to find module num."},
      {"name", fp_doc(module("num=\"4\"", "")), 1, "Unable to find module name."},
      {"no block", fp_doc(module("num=\"5\"", "")), 0, nullptr},
      {"num_fields", fp_doc(module("num=\"4\" name=\"interfaceblock\"", fp_field(1, 1))), 1,
       "interface tag parse: missing num_ports field"},
      {"id", fp_doc(module(block, "<field asic=\"1\"/>")), 1, "missing id field: pm_idx 0."},
      {"gpn",
       fp_doc(module(block,
                     "<field id=\"5\" asic=\"1\" core=\"0\" port=\"1\" mac=\"1\" contextid=\"0\" "
                     "subport=\"0\" maxspeed=\"DEV_PORT_SPEED_1G\"/>")),
       1, "missing gpn field: lpn 5."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    // The absent row writes nothing, so its expected not-present trace (status 2) shows fresh()
    // leaves slot 4 without fp_portmap.xml.
    if (!r.content.empty()) put(4, "fp_portmap.xml", r.content);
    fp_port_entry entries[2];
    u8 count = 9;
    EXPECT_EQ(kavmodlib_get_fp_portmap(4, 2, entries, &count), r.status);
    // count starts at 9 and must come back 0 on every row, including the successful "no block"
    // row.
    EXPECT_EQ(count, 0);
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
    // Only rows whose text contains "field" reach the interface-tag stage, so they also log the
    // generic interface-tag failure. The num_fields row qualifies through its field element.
    if (r.status && r.content.find("field") != std::string::npos) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: Failed to parse interface tag: status 1"));
    }
  }
  fp_port_entry entries[2];
  u8 count = 0;
  // A maximum of 0 and a null entries array are both refused with 1 before any document is read.
  EXPECT_EQ(kavmodlib_get_fp_portmap(4, 0, entries, &count), 1);
  EXPECT_EQ(kavmodlib_get_fp_portmap(4, 2, nullptr, &count), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: get_oci_portmap: invalid pararm"));
  // With the whole proptree root gone, the reader returns ENOENT instead of 1, because opening the
  // RP proptree context itself fails with error 2.
  std::filesystem::remove_all(root_->path(kRp));
  EXPECT_EQ(kavmodlib_get_fp_portmap(4, 2, entries, &count), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed to get context for RP proptree, error 2"));
}

// Line-card ports are stored by asic port, not by document position: asicport 3 lands in
// info.fp[3]. Ids 9 and 0 are rejected and traced, and so is the spare element. num_ports reports
// the announced 4.
TEST_F(PortMapDocs, LineCardPortsByAsicPort) {
  put(3, "lcportmap.xml",
      "<linecard name=\"LC48\">\n <fp num_fields=\"4\">\n" +
          lc_field("id=\"1\" asicport=\"3\" sli_mac_sup0=\"30\" sli_mac_sup1=\"31\"") +
          lc_field("id=\"2\" asicport=\"7\" sli_mac_sup0=\"40\"") + lc_field("id=\"9\" asicport=\"48\"") +
          lc_field("id=\"0\" asicport=\"5\"") + "  <spare/>\n" +
          " </fp>\n <asic num_fields=\"258\"/>\n</linecard>\n");
  lc_portmap_info info;
  std::memset(&info, 0, sizeof info);
  ASSERT_EQ(kavmodlib_get_oci_lc_info(3, &info), 0);
  EXPECT_EQ(info.num_ports, 4);
  EXPECT_EQ(info.num_asics, 2);  // low 8 bits
  const lc_fp_entry& a = info.fp[3];
  EXPECT_EQ(a.lpn, 1);
  EXPECT_EQ(a.asic_port, 3);
  EXPECT_EQ(a.mac, 4);
  EXPECT_EQ(a.internal_port_sup0, 20);
  EXPECT_EQ(a.internal_port_sup1, 21);
  EXPECT_EQ(a.sli_mac_sup0, 30);
  EXPECT_EQ(a.sli_mac_sup1, 31);
  // The DEV_PORT_SPEED_25G text from lc_field is stored as code 13.
  EXPECT_EQ(a.max_speed, 13u);
  EXPECT_EQ(a.asic_subport, 6);
  EXPECT_EQ(info.fp[7].lpn, 2);
  EXPECT_EQ(info.fp[7].sli_mac_sup0, 40);
  EXPECT_EQ(info.fp[7].sli_mac_sup1, 21);  // defaults to the internal port towards supervisor 1
  // The id 0 field at asicport 5 was rejected, so fp[5] keeps the zero from the memset.
  EXPECT_EQ(info.fp[5].lpn, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "property_name LC48 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "fp tag parse: invalid lpn 9 asicport 48at 2 in asic-info."));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "fp tag parse: invalid lpn 0 asicport 5at 2 in asic-info."));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "fp tag parse: Unsupported element(spare) content() at 2 in asic-info."));

  // The walk ends once as many valid ports as announced are read.
  put(3, "lcportmap.xml",
      "<linecard name=\"x\"><fp num_fields=\"1\">" + lc_field("id=\"1\" asicport=\"3\"") +
          lc_field("id=\"2\" asicport=\"4\"") + "</fp></linecard>");
  // num_fields is 1 here, so the second field (asicport 4) is never read. With no asic element,
  // num_asics stays 0.
  std::memset(&info, 0, sizeof info);
  ASSERT_EQ(kavmodlib_get_oci_lc_info(3, &info), 0);
  EXPECT_EQ(info.fp[3].lpn, 1);
  EXPECT_EQ(info.fp[4].lpn, 0);
  EXPECT_EQ(info.num_asics, 0);
}

// Each row rewrites slot 6 and expects a status and a list of error traces. A linecard without an
// fp element succeeds.
TEST_F(PortMapDocs, LineCardReadErrors) {
  struct Row {
    const char* what;
    std::string content;
    int status;
    std::vector<const char*> traces;
  } rows[] = {
      {"root", "<switch/>", 1, {"KAVMODLIB: missing tag: linecard."}},
      {"no fp", "<linecard name=\"a\"><asic num_fields=\"1\"/></linecard>", 0, {}},
      {"fp count",
       "<linecard><fp/></linecard>",
       1,
       {"KAVMODLIB: fp tag parse: missing num_ports field", "KAVMODLIB: Failed to parse fp tag: status 1"}},
      {"asicport",
       "<linecard><fp num_fields=\"1\"><field id=\"5\"/></fp></linecard>",
       1,
       {"fp tag parse: missing asicport field: lpn 5.", "KAVMODLIB: Failed to parse fp tag: status 1"}},
      {"sup0",
       "<linecard><fp num_fields=\"1\"><field id=\"5\" asicport=\"1\" mac=\"1\" contextid=\"1\" "
       "asic_id=\"0\"/>"
       "</fp></linecard>",
       1,
       {"KAVMODLIB: interface tag parse: missing internal_port_sup0 field: lpn 5."}},
      {"asic count",
       "<linecard><fp num_fields=\"0\"/><asic/></linecard>",
       1,
       {"missing num_asics field", "KAVMODLIB: Failed to parse asic tag: status 1"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Traces are cleared per row so each row's expectations only match its own output.
    vtlog_clear();
    put(6, "lcportmap.xml", r.content);
    lc_portmap_info info{};
    EXPECT_EQ(kavmodlib_get_oci_lc_info(6, &info), r.status);
    for (const char* t : r.traces) EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, t));
  }
  // A null info is refused with 1. Slot 7 never had lcportmap.xml, so it fails with the
  // not-present trace (status 2).
  EXPECT_EQ(kavmodlib_get_oci_lc_info(6, nullptr), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: get_oci_lc_info: invalid pararm"));
  lc_portmap_info info{};
  EXPECT_EQ(kavmodlib_get_oci_lc_info(7, &info), 1);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "objname(lcportmap/7) property(lcportmap.xml) not present, status 2"));
}

// Every speed code below KAVMOD_PORTMAP_SPEEDS must survive conversion to text and back. Code 13
// is skipped because its text is DEV_PORT_SPEED_25GB, which the parser refuses. Code 4 is skipped
// because its text is DEV_PORT_SPEED_UNKNOWN, which parses to 0.
TEST_F(PortMapDocs, SpeedCodes) {
  for (u32 code = 0; code < KAVMOD_PORTMAP_SPEEDS; ++code) {
    if (code == 4 || code == 13) continue;
    EXPECT_EQ(kavmodlib_parse_port_speed(kavmodlib_convert_speed_to_string(code)), code) << code;
  }
  struct Row {
    const char* text;
    u32 code;
    const char* trace;
  } rows[] = {
      {"DEV_PORT_SPEED_25G", 13, nullptr},
      {"DEV_PORT_SPEED_25GB", 0, "KAVMODLIB: Unsupported port speed DEV_PORT_SPEED_25GB."},
      {"DEV_PORT_SPEED_UNKNOWN", 0, "KAVMODLIB: Unsupported port speed DEV_PORT_SPEED_UNKNOWN."},
      {nullptr, 0, "KAVMODLIB: invalid speed node."},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    EXPECT_EQ(kavmodlib_parse_port_speed(r.text), r.code);
    // A successful parse must log nothing, and a refused one exactly one error.
    EXPECT_EQ(vtlog_records().size(), r.trace ? 1u : 0u);
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    }
  }
  EXPECT_STREQ(kavmodlib_convert_speed_to_string(13), "DEV_PORT_SPEED_25GB");
  EXPECT_STREQ(kavmodlib_convert_speed_to_string(4), "DEV_PORT_SPEED_UNKNOWN");
  // Codes past the table, including the largest u32, convert to the UNKNOWN text and do not index
  // beyond it.
  EXPECT_STREQ(kavmodlib_convert_speed_to_string(14), "DEV_PORT_SPEED_UNKNOWN");
  EXPECT_STREQ(kavmodlib_convert_speed_to_string(0xFFFFFFFFu), "DEV_PORT_SPEED_UNKNOWN");
}

// The lookup returns the first index whose lpn matches. lpn 4 is at index 3 (lpn = i + 1), so the
// duplicate at 15 is never reached. A miss returns the count given.
TEST_F(PortMapDocs, IndexOfAPort) {
  fp_port_entry entries[20] = {};
  for (u16 i = 0; i < 20; ++i) entries[i].lpn = static_cast<u16>(i + 1);
  entries[15].lpn = 4;  // a later duplicate
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(entries, 20, 4), 3u);
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(entries, 20, 99), 20u);
  // 65536 + 4 is not cut down to lpn 4. It finds nothing and returns the count, 20.
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(entries, 20, 65536 + 4), 20u);
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(entries, 0, 1), 0u);
  // A null array returns the count given (5) without reading.
  EXPECT_EQ(kavmodlib_oci_get_fp_portmap_idx_for_fp(nullptr, 5, 1), 5u);
}

// The fp writer replaces the document with a declaration, a comment and an empty switch root. The
// lc and ptp writers take the caller's context and leave the fixed text checked below.
TEST_F(PortMapDocs, EmptyDocumentWriters) {
  put(4, "fp_portmap.xml", "<switch><module/></switch>");
  put(4, "lcportmap.xml", "<linecard/>");
  put(4, "fp_ptpconfig.xml", "<ptp/>", "fp_ptpconfig");
  EXPECT_EQ(kavmodlib_empty_fp_portmap_xml_by_slot(4), 0);
  EXPECT_EQ(got(4, "fp_portmap.xml"),
            "<?xml version=\"1.0\"?>\n<!--Switch module configuration information-->\n<switch/>\n");
  proptree_ctx* ctx = open_store();
  EXPECT_EQ(kavmodlib_empty_lc_portmap_xml_by_slot(ctx, 4), 0);
  EXPECT_EQ(got(4, "lcportmap.xml"), "DEADBEEF");
  EXPECT_EQ(kavmodlib_empty_ptp_config_xml_by_slot(ctx, 4), 0);
  EXPECT_EQ(got(4, "fp_ptpconfig.xml", "fp_ptpconfig"), "DEADBEEF");
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "PTP: portmap empty done."));

  // Slot 5 has none of the properties.
  EXPECT_EQ(kavmodlib_empty_fp_portmap_xml_by_slot(5), 0);  // a failed write still answers 0
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to set FED portmap property: No such file or directory"));
  EXPECT_EQ(kavmodlib_empty_lc_portmap_xml_by_slot(ctx, 5), ENOENT);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Unable to empty lc portmap ready property: No such file or directory"));
  EXPECT_EQ(kavmodlib_empty_ptp_config_xml_by_slot(ctx, 5), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Unable to empty ptp config property: No such file or directory"));
  proptree_terminate(ctx);

  // The fp writer opens its own proptree context, so with the root removed it fails with ENOENT
  // before writing anything.
  std::filesystem::remove_all(root_->path(kRp));
  EXPECT_EQ(kavmodlib_empty_fp_portmap_xml_by_slot(4), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed to get context for proptree, error 2"));
}

TEST_F(PortMapDocs, StatusTextWithinThePlatformsSlots) {
  // Slots 0 through 10 are valid. Properties are created for 0, 10 and the two invalid slots, but
  // never for 9.
  lykos_test_set_chassis_maxima(2, 6, 1, 1, 1);  // 11 slots
  for (int slot : {0, 10, 11, -1}) put(slot, "portmap_status", "old");
  proptree_ctx* ctx = open_store();
  const std::string long_text(64, 'x');
  struct Row {
    int slot;
    const char* text;
    int status;
    const char* stored;
    // Rows run in order and share slot 10. The null-text row expects "ready" because the first row
    // stored it. Invalid slots keep "old", showing nothing was written.
    const char* trace;
  } rows[] = {
      {10, "ready", 0, "ready", "KAVMODLIB: portmap_status check: ready"},
      {0, long_text.c_str(), ENOBUFS, long_text.c_str(), nullptr},  // the read-back does not fit
      {11, "ready", 1, "old", "KAVMODLIB: Invalid slot to write to portmap_status slot:11"},
      {-1, "ready", 1, "old", "KAVMODLIB: Invalid slot to write to portmap_status slot:-1"},
      {10, nullptr, 1, "ready", "KAVMODLIB: NULL value to write to portmap_status to (null): 0"},
      {9, "ready", 1, nullptr, "KAVMODLIB: Failed to write portmap_status to ready: 2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    vtlog_clear();
    EXPECT_EQ(kavmodlib_write_proptree_portmap_status(ctx, r.slot, r.text), r.status);
    if (r.stored) {
      EXPECT_EQ(got(r.slot, "portmap_status"), r.stored);
    }
    if (r.trace) {
      // The success message is a notice and the failures are errors, so either level is accepted.
      EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.trace) || vtlog_has(VTLOG_NOTICE, r.trace)) << vtlog_dump();
    }
  }
  proptree_terminate(ctx);
}

TEST_F(PortMapDocs, ConfiguredPortBitMap) {
  // An empty port_cfg_active property is created on slot 3 only, so slot 4 later shows the
  // missing-property path.
  put(3, "port_cfg_active", "");
  proptree_ctx* ctx = open_store();
  EXPECT_EQ(kavmodlib_port_cfg_set(&ctx, 3, 0x2801), 0);
  // The bitmap is stored as its four raw bytes, not as text.
  EXPECT_EQ(got(3, "port_cfg_active"), word(0x2801));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KAVMODLIB: Updated 3 port_cfg_active 0x2801"));
  u32 bitmap = 0;
  EXPECT_EQ(kavmodlib_port_cfg_get(&ctx, 3, &bitmap), 0);
  EXPECT_EQ(bitmap, 0x2801u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KAVMODLIB: Read 3 port_cfg_active 0x2801"));

  EXPECT_EQ(kavmodlib_port_cfg_set(&ctx, 4, 1), ENOENT);
  // On failure the set trace prints the value it tried to write, and the get trace prints what
  // bitmap already held (0x2801 from the earlier read).
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: Failed to update 4 port_cfg_active  0x0001"));
  EXPECT_EQ(kavmodlib_port_cfg_get(&ctx, 4, &bitmap), ENOENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: Failed to read 4 port_cfg_active  0x2801"));
  EXPECT_EQ(kavmodlib_port_cfg_set(nullptr, 3, 1), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: passed proptree ctx NULL"));
  EXPECT_EQ(kavmodlib_port_cfg_get(&ctx, 3, nullptr), 1);
  EXPECT_EQ(kavmodlib_port_cfg_get(nullptr, 3, &bitmap), 1);
  // A null context and a null bitmap pointer both give status 1 with the same trace, hence the
  // count of 2.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "KAVMODLIB: passed ctx/bitmap NULL"), 2u);
  proptree_terminate(ctx);
}

// Which bitmap bit turns the app interface on depends on the spa type. For 0xC87 it is bit 13
// (0x2000 = 8192); for 0xC7A and 0xC86 it is bit 11 (0x0800 = 2048). 0xCA9 is not accepted even
// with every bit set, and a missing property gives 0.
TEST_F(PortMapDocs, AppInterfaceBitBySpaType) {
  EXPECT_EQ(kavmodslot_get_lc_for_appinterface(), 4u);
  EXPECT_EQ(kavmodslot_get_lc_port_for_appinterface(), 48u);
  struct Row {
    int slots;  // chassis size; this supervisor sits in RP slot 0
    u32 spa;
    bool present;
    u32 bitmap;
    u32 enabled;
    const char* trace;
  } rows[] = {
      {10, 0xC87, true, 0x2000, 1, "Appinterface spa_type 3207 slot 5 enabled 1 port_cfg_active 8192"},
      {10, 0xC87, true, 0x0800, 0, "Appinterface spa_type 3207 slot 5 enabled 0 port_cfg_active 2048"},
      {10, 0xC7A, true, 0x0800, 1, nullptr},
      {10, 0xC86, true, 0x0800, 1, nullptr},
      {10, 0xC7A, true, 0x2000, 0, nullptr},
      {10, 0xCA9, true, 0xFFFF, 0, "AppInterface: did not get spa_type3241 slot 5"},
      {10, 0xC87, false, 0, 0, "APPInterface: could not get port_cfg_active"},
      {7, 0xC87, true, 0x2000, 0, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spa);
    fresh();
    tambrel(r.slots, 0);
    // The bitmap is put on slot 5 for the 10-slot chassis and slot 3 otherwise. The 7-slot row
    // then expects 0 with no Appinterface notice.
    if (r.present) put(r.slots == 10 ? 5 : 3, "port_cfg_active", word(r.bitmap));
    EXPECT_EQ(kavmodslot_is_appinterface_enabled(r.spa), r.enabled);
    if (r.trace) {
      EXPECT_TRUE(vtlog_has(VTLOG_ERROR, r.trace) || vtlog_has(VTLOG_NOTICE, r.trace)) << vtlog_dump();
    }
    if (r.slots != 10) {
      EXPECT_FALSE(vtlog_has(VTLOG_NOTICE, "Appinterface"));
    }
  }
}

}  // namespace
