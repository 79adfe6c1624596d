/*
 * Checks the supervisor descriptor layer: anatomy lookup by spa type and revision, the local spa
 * type and revision cached by a successful analysis, the plugin handle built from the inventory
 * file, and the accessors over the wyncote, tobelxl and dornachxl descriptors with their SLI and
 * OCI port records. Lookups keep state between calls, so tests call kavmod::reset_all() and
 * vtlog_clear() before any step whose result or trace must not depend on an earlier one. Failing
 * accessors return -1, 2 or a null pointer and trace an error, and the tests match that text word
 * for word.
 */
#include "kavmod_fixture.h"
#include "kavmod_sup.h"

namespace {

class SupDesc : public KavmodFixture {};

// Builds a supervisor handle for the accessor tests. Only the descriptor and the spa type vary;
// the other three fields are fixed. A null descriptor gives a handle that drives the error paths.
kavmod_sup_spa handle(const kavmod_sup_desc* d, uint16_t spa = 0xC7A) { return {d, 1, 0, spa, 3}; }

TEST_F(SupDesc, AnatomyLookup) {
  // Nothing has been analyzed yet, so the cached local spa type still reads all ones.
  EXPECT_EQ(sup_kavmod_get_local_spa_type(), 0xFFFFFFFFu);
  struct Row {
    uint32_t spa, rev;
    const kavmod_sup_desc* desc;
    int row;  // index in kavmod_sup_db, -1: none
  } rows[] = {
      {0xC7A, 4, &wyncote_sup_desc, 2},    {0xCA9, 2, nullptr, -1},
      {0xCAA, 9, &tobelxl_sup_desc, 16},   {0xCAA, 7, &tobelxl_sup_desc, 16},
      {0xC87, 6, &wyncote_sup_desc, 19},   {0xC7A, 0, &wyncote_sup_desc, 0},
      {0xCA2, 1, &dornachxl_sup_desc, 22},
  };
  // Revisions 9 and 7 of 0xCAA both land on row 16 because revisions above 6 are clamped to 6 (the
  // trace is checked below). For 0xC7A, revision 0 picks row 0 and revision 4 picks row 2.
  for (const Row& r : rows) {
    // The lookup remembers its last match and answers it for the same spa type at any revision.
    // Without this reset, a row would reuse the previous row's answer instead of searching.
    kavmod::reset_all();
    vtlog_clear();
    EXPECT_EQ(kavmod_find_sup_anatomy(r.spa, r.rev), r.row < 0 ? nullptr : &kavmod_sup_db[r.row])
        << std::hex << r.spa << " " << r.rev;
    EXPECT_EQ(vormgr_kavmod_sup_desc_analyze(r.spa, r.rev), r.desc);
    // An unknown spa type leaves the cache unset and traces both the failed match and the missing
    // anatomy file.
    if (r.row < 0) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "no matched Spa Type ca9: SPA rev 2"));
      EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Can't locate Anatomy file for spa_type ca9 rev 2"));
      EXPECT_EQ(sup_kavmod_get_local_spa_type(), 0xFFFFFFFFu);
    } else {
      EXPECT_EQ(sup_kavmod_get_local_spa_type(), r.spa);
      EXPECT_EQ(sup_kavmod_get_local_spa_revision(), r.rev);
    }
  }
  // After a fresh reset the clamping notice is traced. It shows 6 as the highest revision searched
  // for 0xCAA.
  kavmod::reset_all();
  EXPECT_NE(vormgr_kavmod_sup_desc_analyze(0xCAA, 9), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Spa Type caa: spa_rev = 9 > 6, so returning spa_rev = 6"));
  // Row 23 carries 0xFFFF as its spa type. It lies past every row the lookups above reach.
  EXPECT_EQ(kavmod_sup_db[23].spa_type, 0xFFFFu);
}

// Analyzing 0xCAA revision 3 caches row 13. A later find for the same spa type, even at revision
// 99, returns that row without searching, so the log stays empty. Analyzing another type then
// replaces the cached local spa type.
TEST_F(SupDesc, LastMatchAnswersItsSpaTypeForAnyRevision) {
  EXPECT_EQ(vormgr_kavmod_sup_desc_analyze(0xCAA, 3), &tobelxl_sup_desc);
  vtlog_clear();
  EXPECT_EQ(kavmod_find_sup_anatomy(0xCAA, 99), &kavmod_sup_db[13]);
  EXPECT_TRUE(vtlog_records().empty());  // no search, no trace
  EXPECT_EQ(vormgr_kavmod_sup_desc_analyze(0xCA2, 1), &dornachxl_sup_desc);
  EXPECT_EQ(sup_kavmod_get_local_spa_type(), 0xCA2u);
}

TEST_F(SupDesc, SupervisorHandle) {
  tambrel(10, 0);
  process_context();
  auto image = hw_test::blank();
  // Writes hardware revision 5 as a 16-bit field at offset 0x41 of a blank image. The plugin reads
  // it back as hw_rev.
  hw_test::set_u16(image, 0x41, 5);
  root_->write_file("/tmp/rp/proptree/inventory/inventory_cc_00.bin",
                    vormgr_test::item(VORMGR_INV_ITEM_SPA, std::string(image.begin(), image.end())));
  // With this setup the handle is the first plugin: the wyncote descriptor, spa type 0xC7A,
  // chassis type 2 and rp slot 0.
  kavmod_sup_spa* spa = kavmod_get_sup_spa_plugin();
  EXPECT_EQ(spa, &sup_spa_plugin0);
  EXPECT_EQ(spa->desc, &wyncote_sup_desc);
  EXPECT_EQ(spa->hw_rev, 5);
  EXPECT_EQ(spa->spa_type, 0xC7A);
  EXPECT_EQ(spa->chassis_type, 2u);
  EXPECT_EQ(spa->rp_slot, 0);

  // No cached revision: 0, which the first wyncote row's unused slots match.
  kavmod::reset_all();
  // With the inventory file gone, the revision read fails and is traced, yet the plugin handle is
  // still built with its descriptor.
  std::remove(root_->path("/tmp/rp/proptree/inventory/inventory_cc_00.bin").c_str());
  spa = kavmod_get_sup_spa_plugin();
  EXPECT_EQ(spa->hw_rev, 0);
  EXPECT_EQ(spa->desc, &wyncote_sup_desc);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get hw rev for supervisor in slot 0"));

  // The plugin value round-trips through its setter and getter. Slot 3 reads card type 0 until the
  // test sets one.
  kavmod_set_spa_plugin(77);
  EXPECT_EQ(kavmod_get_spa_plugin(), 77u);
  EXPECT_EQ(kavmod_get_card_type(3, 0), 0);
  chasutil_test_set_card_type(3, 0xCA3);
  EXPECT_EQ(kavmod_get_card_type(3, 0), 0xCA3);
}

TEST_F(SupDesc, DescriptorAccessors) {
  // Each handle pairs a descriptor with its spa type. `none` has a null descriptor, which the
  // accessors below reject.
  kavmod_sup_spa w = handle(&wyncote_sup_desc), t = handle(&tobelxl_sup_desc, 0xCAA),
                 d = handle(&dornachxl_sup_desc, 0xCA2), none = handle(nullptr);
  // SLI link limits differ per descriptor: 128 for tobelxl, 64 for wyncote and 96 for dornachxl.
  EXPECT_EQ(vormgr_kavmod_desc_max_sli_links(&t), 128);
  EXPECT_EQ(vormgr_kavmod_desc_max_sli_links(&w), 64);
  EXPECT_EQ(vormgr_kavmod_desc_max_sli_links(&d), 96);
  EXPECT_EQ(vormgr_kavmod_desc_max_oci_links(&w), 8);
  EXPECT_EQ(vormgr_kavmod_desc_num_sif_inst(&w), 2);
  EXPECT_EQ(vormgr_kavmod_desc_num_sif_rac(&t), 6);
  EXPECT_EQ(vormgr_kavmod_desc_num_lane_per_rac(&t), 4);
  EXPECT_EQ(vormgr_kavmod_desc_max_sif_links(&d), 24);
  EXPECT_EQ(vormgr_kavmod_desc_get_asic_count(&d), 3);
  EXPECT_STREQ(vormgr_kavmod_desc_get_serdes_name(&w), "libserdes_VK.so");
  EXPECT_EQ(vormgr_kavmod_desc_get_asic_version(&t, 2), 0x477);
  EXPECT_EQ(vormgr_kavmod_desc_get_asic_version(&t, 3), -1);  // no fourth ASIC record
  uint32_t speed = 0;
  // Speed is written only through a non-null out pointer. A null pointer, or a handle with no
  // descriptor, returns 2.
  EXPECT_EQ(vormgr_kavmod_desc_get_sif_serdes_speed(&t, &speed), 0);
  EXPECT_EQ(speed, 56250000u);
  EXPECT_EQ(vormgr_kavmod_desc_get_sif_serdes_speed(&t, nullptr), 2);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "vormgr_kavmod_desc_get_sif_serdes_speed: invalid parameter"));
  EXPECT_EQ(vormgr_kavmod_desc_get_sif_serdes_speed(&none, &speed), 2);
  // A null handle and a handle with a null descriptor fail with different traces: the first
  // reports no spa, the second an invalid descriptor.
  EXPECT_EQ(vormgr_kavmod_desc_max_sli_links(nullptr), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Could not find spa"));
  EXPECT_EQ(vormgr_kavmod_desc_num_sif_rac(&none), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid sup_desc in vormgr kavmod desc num sif rac"));
  EXPECT_EQ(vormgr_kavmod_desc_get_serdes_name(nullptr), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid sup_spa in vormgr kavmod desc get serdes name"));
  // The halvo map size is per descriptor. A null handle still gets 0x40000000 rather than an
  // error.
  EXPECT_EQ(vormgr_kavmod_desc_get_mmap_halvo_size(&t), 0x40000000u);
  EXPECT_EQ(vormgr_kavmod_desc_get_mmap_halvo_size(&w), 0x20000000u);
  EXPECT_EQ(vormgr_kavmod_desc_get_mmap_halvo_size(nullptr), 0x40000000u);
  // The per-descriptor flags read 1 or 0, and a null handle reads 0 instead of failing.
  EXPECT_EQ(vormgr_kavmod_serdes_vendor_init_required(&d), 1u);
  EXPECT_EQ(vormgr_kavmod_serdes_vendor_init_required(&w), 0u);
  EXPECT_EQ(vormgr_kavmod_is_sli_mux_required(&t), 1u);
  EXPECT_EQ(vormgr_kavmod_is_sli_mux_required(nullptr), 0u);
  EXPECT_EQ(vormgr_kavmod_desc_get_fantray_pwr_req(), 540u);  // no chassis type
  tambrel(4, 0);
  EXPECT_EQ(vormgr_kavmod_desc_get_fantray_pwr_req(), 370u);
  EXPECT_EQ(vormgr_kavmod_desc_get_platform_bus_addr(), 0x20000000u);
  EXPECT_EQ(vormgr_kavmod_get_sli_speed(0, &speed), 1u);
  EXPECT_EQ(speed, 15u);
  // The wyncote descriptor points at the shared chassis_sup table, whose third entry needs 700.
  EXPECT_EQ(wyncote_sup_desc.chassis, chassis_sup);
  EXPECT_EQ(chassis_sup[2].fantray_pwr_req, 700u);
}

// Every SLI record of every descriptor against the wiring rules.
TEST_F(SupDesc, SliRecordsIntegrity) {
  // Used slots are those below num_sli_ports. Each must carry its own index as local_portid, an
  // ASIC id below 3 and a core below 2.
  for (const kavmod_sup_desc* d : {&wyncote_sup_desc, &tobelxl_sup_desc, &dornachxl_sup_desc}) {
    SCOPED_TRACE(d->name);
    for (size_t i = 0; i < KAVMOD_SUP_MAX_SLI_PORTS; ++i) {
      const sli_port_desc& p = d->sli[i];
      if (i >= d->num_sli_ports) {
        EXPECT_EQ(p.local_portid + p.asic_id + p.internal_port + p.sup_bp_id, 0u)
            << i;  // unused slots are zero
        continue;
      }
      EXPECT_EQ(p.local_portid, i);
      EXPECT_LT(p.asic_id, 3);
      EXPECT_LT(p.asic_core, 2);
    }
  }
  // Spot rows.
  const sli_port_desc& w63 = wyncote_sup_desc.sli[63];
  // Spot rows pin values the rule loop cannot check: wyncote slot 63 sits on ASIC 2 core 1 with
  // backplane id 187, and port_id_base is 24 there but 48 at slot 8.
  EXPECT_EQ(w63.asic_id, 2);
  EXPECT_EQ(w63.asic_core, 1);
  EXPECT_EQ(w63.sup_bp_id, 187);
  EXPECT_EQ(w63.port_id_base, 24);
  EXPECT_EQ(wyncote_sup_desc.sli[8].port_id_base, 48);
  EXPECT_EQ(tobelxl_sup_desc.sli[5].internal_port, 9u);     // second run starts at 8
  EXPECT_EQ(tobelxl_sup_desc.sli[127].internal_port, 19u);  // last run starts at 16
  // Dornachxl slots from different parts of its table are checked, since serdes_id and
  // port_id_base vary along it.
  EXPECT_EQ(dornachxl_sup_desc.sli[17].serdes_id, 5);
  EXPECT_EQ(dornachxl_sup_desc.sli[35].serdes_id, 7);
  EXPECT_EQ(dornachxl_sup_desc.sli[72].serdes_id, 4);
  EXPECT_EQ(dornachxl_sup_desc.sli[95].sup_bp_id, 182);
  EXPECT_EQ(dornachxl_sup_desc.sli[84].port_id_base, 16);
  EXPECT_EQ(dornachxl_sup_desc.sli[92].port_id_base, 48);
}

TEST_F(SupDesc, SliPortLookups) {
  kavmod_sup_spa w = handle(&wyncote_sup_desc), none = handle(nullptr);
  const sli_port_desc* p = nullptr;
  // Index 63 is the last valid wyncote slot. Index 64 equals num_ports and fails with 2, as do a
  // null descriptor and a null out pointer.
  ASSERT_EQ(vormgr_kavmod_sup_get_sli_port_desc(&w, 63, &p), 0);
  EXPECT_EQ(p->local_portid, 63);
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_desc(&w, 64, &p), 2);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "get_sli_port_desc: Failed to get sli port desc : num_ports 64 sli_idx 64"));
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_desc(&none, 0, &p), 2);
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_desc(&w, 0, nullptr), 2);
  // Port arguments 5, 1, 1 find wyncote slot 41 (backplane id 126) but dornachxl slot 59, so the
  // mapping is per descriptor. Arguments with no matching record return 2.
  ASSERT_EQ(vormgr_kavmod_sup_get_sli_port_desc_from_port(&w, 5, 1, 1, &p), 0);
  EXPECT_EQ(p->local_portid, 41);
  EXPECT_EQ(p->sup_bp_id, 126);
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_desc_from_port(&w, 12, 0, 0, &p), 2);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_sli_port_desc_from_port:Could not find port desc"));
  kavmod_sup_spa d = handle(&dornachxl_sup_desc);
  ASSERT_EQ(vormgr_kavmod_sup_get_sli_port_desc_from_port(&d, 5, 1, 1, &p), 0);
  EXPECT_EQ(p->local_portid, 59);

  struct Row {
    const sli_port_desc* port;
    uint32_t serdes, mac;
  } rows[] = {{&tobelxl_sup_desc.sli[0], 1, 0},
              {&wyncote_sup_desc.sli[0], 4, 11},
              {&dornachxl_sup_desc.sli[16], 8, 7}};
  // Each SLI record yields a serdes and a MAC object type. The outputs start at 99 so that a value
  // never written would show.
  for (const Row& r : rows) {
    uint32_t s = 99, m = 99;
    EXPECT_EQ(vormgr_kavmod_sup_get_sli_serdes_obj_type(r.port, &s), 0);
    EXPECT_EQ(vormgr_kavmod_sup_get_sli_mac_obj_type(r.port, &m), 0);
    EXPECT_EQ(s, r.serdes);
    EXPECT_EQ(m, r.mac);
  }
  sli_port_desc odd{};
  // A zeroed record with oper_type 2 is refused by the MAC mapping with an invalid oper type
  // trace.
  odd.oper_type = 2;
  uint32_t t = 0;
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_mac_obj_type(&odd, &t), 2);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_sli_mac_obj_type:Invalid Oper type"));
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_serdes_obj_type(nullptr, &t), 2);

  uint32_t word = 0;
  kavmod_sup_spa dd = handle(&dornachxl_sup_desc);
  // Port type and mode come from the descriptor in the handle; dornachxl gives 8 and 11.
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_type(&dd, &word), 0);
  EXPECT_EQ(word, 8u);
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_mode(&dd, &word), 0);
  EXPECT_EQ(word, 11u);
  EXPECT_EQ(vormgr_kavmod_sup_get_sli_port_speed(nullptr, &word), 2);
  uint8_t b = 0;
  // Slot 41's backplane id matches the one the port lookup found above.
  EXPECT_EQ(vormgr_kavmod_sup_sli_port_desc_get_sup_bp_id(&wyncote_sup_desc.sli[41], &b), 0);
  EXPECT_EQ(b, 126);
  EXPECT_EQ(vormgr_kavmod_sup_sli_port_desc_get_internal_port(nullptr, &b), 2);
}

TEST_F(SupDesc, OciRecords) {
  kavmod_sup_spa w = handle(&wyncote_sup_desc), t = handle(&tobelxl_sup_desc);
  const oci_port_desc* o = nullptr;
  // On wyncote OCI port 0 only chassis type 2 is active. Types 0 and 1 read inactive, and type 3
  // returns 2.
  ASSERT_EQ(vormgr_kavmod_sup_get_oci_port_desc(&w, 0, &o), 0);
  uint32_t active = 9;
  struct Link {
    uint32_t type, active;
  } links[] = {{0, 0}, {1, 0}, {2, 1}};
  for (const Link& l : links) {
    EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_oci_is_active(o, l.type, &active), 0);
    EXPECT_EQ(active, l.active) << l.type;
  }
  // Chassis type 2 of port 0 links to slot 10 with portmap id 0.
  uint8_t slot = 0, pm = 9;
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_oci_slot_id(o, 2, &slot), 0);
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_oci_portmap_id(o, 2, &pm), 0);
  EXPECT_EQ(slot, 10);
  EXPECT_EQ(pm, 0);
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_oci_is_active(o, 3, &active), 2);
  ASSERT_EQ(vormgr_kavmod_sup_get_oci_port_desc(&w, 5, &o), 0);
  // Port 5 has no link for chassis type 1, so the slot query fails. Index 8 equals wyncote's eight
  // OCI ports and fails too.
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_oci_slot_id(o, 1, &slot), 2);  // no link
  EXPECT_EQ(vormgr_kavmod_sup_get_oci_port_desc(&w, 8, &o), 2);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get oci ports: num_ports 8 oci_idx 8"));

  // Tobelxl port 2 gives MAC 31 on core 1. Asking its serdes id set for one id writes only ids[0];
  // asking for two returns 2.
  ASSERT_EQ(vormgr_kavmod_sup_get_oci_port_desc(&t, 2, &o), 0);
  uint8_t mac = 0, core = 0;
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_mac_id(o, &mac), 0);
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_core_id(o, &core), 0);
  EXPECT_EQ(mac, 31);
  EXPECT_EQ(core, 1);
  uint32_t s = 0, m = 0, ids[2] = {7, 7};
  EXPECT_EQ(vormgr_kavmod_sup_get_oci_serdes_obj_type(o, &s), 0);
  EXPECT_EQ(vormgr_kavmod_sup_get_oci_mac_obj_type(o, &m), 0);
  EXPECT_EQ(s, 1u);
  EXPECT_EQ(m, 0u);
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_serdes_id_set(o, 1, ids), 0);
  EXPECT_EQ(ids[0], 31u);
  EXPECT_EQ(ids[1], 7u);
  EXPECT_EQ(vormgr_kavmod_sup_port_desc_get_serdes_id_set(o, 2, ids), 2);
  EXPECT_EQ(vormgr_kavmod_sup_get_oci_mac_obj_type(o, nullptr), 2);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get_oci_mac_obj_type:obj_type NULL"));
  // Serdes object types differ by descriptor: wyncote port 2 gives 8 where tobelxl port 2 gives 1.
  ASSERT_EQ(vormgr_kavmod_sup_get_oci_port_desc(&w, 2, &o), 0);
  EXPECT_EQ(vormgr_kavmod_sup_get_oci_serdes_obj_type(o, &s), 0);
  EXPECT_EQ(s, 8u);
  // Links by chassis type are the same in every descriptor.
  for (u32 i = 0; i < 8; ++i)
    for (u32 ct = 0; ct < 3; ++ct) {
      // Pointers are compared, not contents, so both descriptors share the very same link records.
      // Each present link is enabled and targets a slot from 1 to 10.
      EXPECT_EQ(wyncote_sup_desc.oci[i].lc_link[ct], tobelxl_sup_desc.oci[i].lc_link[ct]);
      if (const oci_lc_link* l = wyncote_sup_desc.oci[i].lc_link[ct]) {
        EXPECT_EQ(l->enable, 1u);
        EXPECT_GE(l->slot, 1);
        EXPECT_LE(l->slot, 10);
      }
    }
}

}  // namespace
