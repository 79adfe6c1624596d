/*
 * Tests the port-map helpers that walk an interface-block XML document. They cover finding modules
 * by exact name, setting each field's "active" attribute from a 32-bit map keyed by field id, and
 * booking ports in the library's ASIC port table. Each table entry is in one of three states.
 * Before the table is initialised every entry reads as not active. Initialisation makes every
 * entry unused, which both queries answer 0 for. An update sets an entry active or not active, and
 * marking a block unused puts its ports back to unused. Tests build documents from string helpers
 * and re-initialise the table so that bookings from an earlier step don't block later ones.
 */
#include <libxml/parser.h>

#include <memory>

#include "kavmod_fixture.h"

namespace {

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

Doc parse(const std::string& text) {
  // The unique_ptr frees the document with xmlFreeDoc; "fp.xml" is only the base name given to the
  // parser.
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "fp.xml", nullptr, 0), &xmlFreeDoc);
}

// Builds one field element with all five attributes. Tests that need an attribute missing erase it
// from this text.
std::string field(int id, int asic, int core, int port, int active) {
  return "<field id=\"" + std::to_string(id) + "\" asic=\"" + std::to_string(asic) + "\" core=\"" +
         std::to_string(core) + "\" port=\"" + std::to_string(port) + "\" active=\"" +
         std::to_string(active) + "\"/>\n";
}

// Every module gets num="4"; only the name varies, and modules are found by that name.
std::string block(const std::string& fields, const char* name = "interfaceblock") {
  return std::string("<module num=\"4\" name=\"") + name + "\">\n" + fields + "</module>\n";
}

std::string doc_of(const std::string& modules) { return "<switch>\n" + modules + "</switch>\n"; }

// The "active" attribute of every field of a module, in order.
std::vector<std::string> actives(xmlNodePtr module) {
  std::vector<std::string> out;
  // Whitespace between elements is parsed as text nodes, so only element children count as fields.
  for (xmlNodePtr f = module->children; f; f = f->next) {
    if (f->type != XML_ELEMENT_NODE) continue;
    xmlChar* v = xmlGetProp(f, BAD_CAST "active");
    // "-" stands for a field without the attribute; xmlFree is still called on the null result.
    out.push_back(v ? reinterpret_cast<const char*>(v) : "-");
    xmlFree(v);
  }
  return out;
}

class InterfaceBlock : public KavmodFixture {
 protected:
  // The modules of the document named name.
  std::vector<xmlNodePtr> nodes(xmlDocPtr doc, const char* name = "interfaceblock") {
    // The array holds KAVMOD_PORTMAP_MAX_NODES entries, the most the lookup returns.
    xmlNodePtr found[KAVMOD_PORTMAP_MAX_NODES];
    u32 count = 0;
    EXPECT_EQ(kavmodlib_portmap_get_nodes(doc, found, &count, name), 0);
    return std::vector<xmlNodePtr>(found, found + count);
  }
};

TEST_F(InterfaceBlock, ActiveAttributesFollowTheBitMap) {
  struct Row {
    std::vector<int> ids;
    u32 bitmap;
    std::vector<std::string> active;
  } rows[] = {
      {{0, 1, 2}, 0x5, {"1", "0", "1"}},
      {{40, 257, 31}, 0xFFFFFFFFu, {"0", "1", "1"}},  // id 40 has no bit; 257 is bit 1
      {{257, 3}, 0x1, {"0", "0"}},
  };
  for (const Row& r : rows) {
    std::string fields;
    // Field i is on asic 0, core 0, port 10 + i and starts with active="0", so every "1" was set
    // by the update.
    for (size_t i = 0; i < r.ids.size(); ++i) fields += field(r.ids[i], 0, 0, static_cast<int>(10 + i), 0);
    Doc doc = parse(doc_of(block(fields)));
    vormgr_kavmod_asic_port_table_init();
    std::vector<xmlNodePtr> blocks = nodes(doc.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(kavmodlib_updt_active_prop(blocks[0], r.bitmap, 1), 0);
    EXPECT_EQ(actives(blocks[0]), r.active);
    for (size_t i = 0; i < r.ids.size(); ++i) {
      bool on = r.active[i] == "1";
      // With the update flag set to 1, the table follows each attribute: a "1" books the port
      // active and a "0" books it not active.
      EXPECT_EQ(kavmodlib_is_asic_port_active(0, 0, static_cast<u32>(10 + i)), on ? 1 : 0);
      EXPECT_EQ(kavmodlib_is_asic_port_not_active(0, 0, static_cast<u32>(10 + i)), on ? 0 : 1);
    }
  }
  // The trace names the bit, not the field id: id 257 under map 0xffffffff is reported as port 1.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KAVMODLIB: active is 1 for port 1, portmap 0xffffffff"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KAVMODLIB: active is 1 for port 2, portmap 0x005"));
}

TEST_F(InterfaceBlock, TwoBlocksNeverBookOnePort) {
  // Both interfaceblock modules use asic 2, core 1, port 7. The "uplink" module is not matched, so
  // two blocks are found.
  Doc doc = parse(doc_of(block(field(1, 2, 1, 7, 0)) + block(field(5, 2, 1, 7, 0)) +
                         block(field(1, 0, 0, 1, 0), "uplink")));
  vormgr_kavmod_asic_port_table_init();
  std::vector<xmlNodePtr> blocks = nodes(doc.get());
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(kavmodlib_updt_active_prop(blocks[0], 0x2, 1), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(2, 1, 7), 1);
  // Bit 5 sets the second block's id-5 field to "1", but the port already belongs to the first
  // block, so only a trace results.
  EXPECT_EQ(kavmodlib_updt_active_prop(blocks[1], 0x20, 1), 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Port is already allocated for asic 2 core 1 port 7 active 1"));
  EXPECT_EQ(actives(blocks[1]), std::vector<std::string>{"1"});
  EXPECT_EQ(kavmodlib_is_asic_port_active(2, 1, 7), 1);

  // Without the update flag only the attributes change.
  EXPECT_EQ(kavmodlib_updt_active_prop(blocks[0], 0, 0), 0);
  EXPECT_EQ(actives(blocks[0]), std::vector<std::string>{"0"});
  EXPECT_EQ(kavmodlib_is_asic_port_active(2, 1, 7), 1);

  // A port that stays active over an unused entry is booked without a trace.
  Doc again = parse(doc_of(block(field(3, 1, 0, 4, 1))));
  vtlog_clear();
  EXPECT_EQ(kavmodlib_updt_active_prop(nodes(again.get())[0], 0x8, 1), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(1, 0, 4), 1);
  EXPECT_FALSE(vtlog_has(VTLOG_NOTICE, "already allocated"));
}

TEST_F(InterfaceBlock, PortTableUpdatesAndQueries) {
  // Before initialisation, each query for an in-table entry reports not active.
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(0, 0, 0), 1);  // every entry 0 before the table is set up
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(2, 1, 79), 1);
  vormgr_kavmod_asic_port_table_init();
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(2, 1, 79), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(2, 1, 79), 0);
  // An update returns 1 when it changes the entry and 0 when the entry is already in that state.
  EXPECT_EQ(vormgr_kavmod_update_asic_port(0, 0, 5, 1), 1);
  EXPECT_EQ(vormgr_kavmod_update_asic_port(0, 0, 5, 1), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(0, 0, 5), 1);
  EXPECT_EQ(vormgr_kavmod_update_asic_port(0, 0, 5, 0), 1);
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(0, 0, 5), 1);
  // Ports outside the table are neither stored nor reported.
  struct Row {
    u32 asic, core, port;
  } outside[] = {{3, 0, 0}, {0, 2, 0}, {0, 0, 80}, {0xFFFF, 0, 0}};
  for (const Row& r : outside) {
    EXPECT_EQ(vormgr_kavmod_update_asic_port(r.asic, r.core, r.port, 1), 0);
    EXPECT_EQ(kavmodlib_is_asic_port_active(r.asic, r.core, r.port), 0);
    // For ports outside the table, both queries return 0.
    EXPECT_EQ(kavmodlib_is_asic_port_not_active(r.asic, r.core, r.port), 0);
  }
}

TEST_F(InterfaceBlock, DocumentPortsOutsideTheTableAreNotBooked) {
  Doc doc = parse(doc_of(
      block(field(1, 3, 0, 1, 0) + field(2, 0, 0, 80, 0) + field(3, 0, 0, -1, 0) + field(4, 1, 1, 9, 0))));
  vormgr_kavmod_asic_port_table_init();
  xmlNodePtr b = nodes(doc.get())[0];
  EXPECT_EQ(kavmodlib_updt_active_prop(b, 0x1E, 1), 0);
  EXPECT_EQ(actives(b), (std::vector<std::string>{"1", "1", "1", "1"}));
  EXPECT_EQ(kavmodlib_is_asic_port_active(1, 1, 9), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "asic 3 core 0 port 1 is outside the ASIC port table"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "asic 0 core 0 port 65535 is outside the ASIC port table"));
  // Marking the block unused returns 0 and puts 1/1/9 back to unused, where both queries answer 0.
  EXPECT_EQ(kavmodlib_mark_unused_asic_port(b), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(1, 1, 9), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(1, 1, 9), 0);
}

TEST_F(InterfaceBlock, MarkingABlockUnused) {
  Doc doc = parse(doc_of(block(field(1, 0, 1, 2, 1) + "<note/>" + field(2, 0, 1, 3, 1) +
                               "<field id=\"3\" asic=\"0\" core=\"1\"/>" + field(4, 0, 1, 4, 1))));
  xmlNodePtr b = nodes(doc.get())[0];
  // Ports 2, 3 and 4 are booked active first, so the marking step's effect can be seen per port.
  for (u32 port : {2u, 3u, 4u}) vormgr_kavmod_update_asic_port(0, 1, port, 1);
  // The walk stops at the port-less field and returns 1. Ports 2 and 3 are already unused, while
  // port 4, after the bad field, stays active.
  EXPECT_EQ(kavmodlib_mark_unused_asic_port(b), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "KAVMODLIB: Empty PORT field marking unused port"));
  EXPECT_EQ(kavmodlib_is_asic_port_active(0, 1, 2), 0);  // earlier fields stay marked
  EXPECT_EQ(kavmodlib_is_asic_port_not_active(0, 1, 2), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(0, 1, 3), 0);
  EXPECT_EQ(kavmodlib_is_asic_port_active(0, 1, 4), 1);  // after the bad field: untouched

  // "interfaceblock_2" is not the exact name, and the second module has no name at all; both are
  // refused.
  Doc other = parse(doc_of(block(field(1, 0, 0, 0, 0), "interfaceblock_2") + "<module num=\"1\"/>"));
  xmlNodePtr modules = xmlDocGetRootElement(other.get())->children;
  while (modules && modules->type != XML_ELEMENT_NODE) modules = modules->next;
  struct Row {
    xmlNodePtr node;
    const char* unused_trace;
    const char* update_trace;
  } rows[] = {
      {nullptr, "cur_node NULL marking unused port. Return!", "KAVMODLIB: cur_node NULL. Return!"},
      {modules, "Passed node is NOT interfaceblock marking unused port",
       "KAVMODLIB: Passed node is NOT interfaceblock"},
      {modules->next->next, "Passed node is NOT interfaceblock marking unused port",
       "KAVMODLIB: Passed node is NOT interfaceblock"},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    EXPECT_EQ(kavmodlib_mark_unused_asic_port(r.node), 1);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.unused_trace));
    EXPECT_EQ(kavmodlib_updt_active_prop(r.node, 1, 1), 1);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.update_trace));
  }
  // A matching module with no children is not an error for either call.
  Doc empty = parse(doc_of("<module name=\"interfaceblock\"/>"));
  EXPECT_EQ(kavmodlib_mark_unused_asic_port(nodes(empty.get())[0]), 0);
  EXPECT_EQ(kavmodlib_updt_active_prop(nodes(empty.get())[0], 1, 1), 0);
}

TEST_F(InterfaceBlock, MissingAttributesEndTheUpdate) {
  struct Row {
    const char* missing;
    const char* trace;
  } rows[] = {{"asic", "KAVMODLIB: Empty ASIC field"},
              {"core", "KAVMODLIB: Empty CORE field"},
              {"port", "KAVMODLIB: Empty PORT field"},
              {"active", "KAVMODLIB: Empty ACTIVE field"},
              {"id", "KAVMODLIB: Empty ID field"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.missing);
    std::string bad = field(2, 0, 0, 6, 0);
    size_t at = bad.find(std::string(" ") + r.missing + "=");
    // Removes " name=" and its quoted value, e.g. ` asic="0"`, by erasing up to the value's
    // closing quote.
    bad.erase(at, bad.find('"', bad.find('"', at) + 1) + 1 - at);
    Doc doc = parse(doc_of(block(field(1, 0, 0, 5, 0) + bad + field(3, 0, 0, 7, 0))));
    vormgr_kavmod_asic_port_table_init();
    vtlog_clear();
    xmlNodePtr b = nodes(doc.get())[0];
    // Map 0xE sets bits 1 to 3. The update returns 1 at the damaged id-2 field; field 1 is already
    // changed and booked, and field 3 is never reached.
    EXPECT_EQ(kavmodlib_updt_active_prop(b, 0xE, 1), 1);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    EXPECT_EQ(actives(b)[0], "1");  // the field before stays changed
    EXPECT_EQ(kavmodlib_is_asic_port_active(0, 0, 5), 1);
    EXPECT_EQ(actives(b)[2], "0");
  }
}

TEST_F(InterfaceBlock, FindingModules) {
  std::string modules;
  for (int i = 0; i < 20; ++i) modules += block("", "interfaceblock");
  modules += block("", "interfaceblock2");
  Doc doc = parse(doc_of(modules));
  xmlNodePtr found[KAVMOD_PORTMAP_MAX_NODES + 2] = {};
  u32 count = 0;
  EXPECT_EQ(kavmodlib_portmap_get_nodes(doc.get(), found, &count, "interfaceblock"), 0);
  // Twenty modules match but the count stops at the maximum and a trace is logged; the slot just
  // past the maximum stays null.
  EXPECT_EQ(count, KAVMOD_PORTMAP_MAX_NODES);
  EXPECT_EQ(found[KAVMOD_PORTMAP_MAX_NODES], nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "more than 16 modules named interfaceblock"));
  // Names must match exactly: "interfaceblock2" finds one module and the prefix "interface" finds
  // none.
  EXPECT_EQ(nodes(doc.get(), "interfaceblock2").size(), 1u);
  EXPECT_EQ(nodes(doc.get(), "interface").size(), 0u);

  Doc wrong_root = parse("<linecard><module name=\"interfaceblock\"/></linecard>");
  // A document with no root element.
  Doc no_root(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
  struct Row {
    xmlDocPtr doc;
    const char* name;
    const char* trace;
  } rows[] = {
      {nullptr, "interfaceblock", "KAVMODLIB: NULL XML doc/name passed. Return!"},
      {doc.get(), nullptr, "KAVMODLIB: NULL XML doc/name passed. Return!"},
      {no_root.get(), "interfaceblock", "KAVMODLIB: Failed to get root element of passed xml"},
      {wrong_root.get(), "interfaceblock", "KAVMODLIB: Invalid root content of passed xml"},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    // The count is preset to 7 so the test shows that each failure resets it to 0.
    count = 7;
    EXPECT_EQ(kavmodlib_portmap_get_nodes(r.doc, found, &count, r.name), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
  }
}

}  // namespace
