// Records of the generated register database. One database per ASIC variant is
// compiled into that variant's access library; register and field ids are one
// numbering for the whole family (see the generated regdb_ids.h).
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Access flags of a field (a register's flags are the OR of its fields').
enum kel_field_flag : u8 {
  KEL_FLAG_RD = 0x1,    // software may read
  KEL_FLAG_WR = 0x2,    // software may write
  KEL_FLAG_RC = 0x4,    // cleared by a read
  KEL_FLAG_W1C = 0x8,   // written 1 to clear
  KEL_FLAG_INT = 0x10,  // interrupt, halt or error status
};

typedef struct field_desc {
  u32 id;           // field id; the filler id for a filler element
  u16 word_offset;  // word of the entry image holding the least significant bit
  u8 width;         // 1..64 bits
  u16 sbp;          // start bit position in that word, 0..31
  u8 flags;         // kel_field_flag bits
} field_desc;

typedef struct reg_desc {
  const char* name;
  u32 baseAddr;    // entry 0 of instance 0 of block instance 0, relative to the map group
  u8 numTlas;      // block (TLA) instances, >= 1
  u32 tlaStride;   // bytes between block instances
  u16 numInst;     // register instances per block instance, >= 1
  u32 instStride;  // bytes between register instances
  u32 numEntries;  // table depth, 1 for a plain register
  u16 entryInc;    // bytes per entry (multiple of 4), also the entry stride
  u16 numFields;   // real fields in the field array (fillers not counted)
  const field_desc* fields;
  u8 mapGroup;  // index into asic_groups
  u8 flags;     // OR of the fields' flags
} reg_desc;

typedef struct asic_group {
  const char* name;
  u32 base;
  u32 numCores;  // read as a byte
  u32 size;
  u32 firstOffsetIndex;  // read as a byte
} asic_group;

typedef struct tla_bucket {
  char prefix[4];  // three characters and a NUL; "" closes a table
  u32 first;       // first register id of the block
  u32 last;        // last register id of the block
} tla_bucket;

// Memory-hole record of a listed memory.
typedef struct reg_idx_rec {
  u32 a, b, c;
} reg_idx_rec;

// ---- Generated data, one set per variant (see tools/regdbgen) ----
extern const reg_desc* const reg_list[];  // indexed by register id, REG_ID_END + 1 slots
extern const asic_group asic_groups[3];
extern const u32 asic_groups_offset[];        // closed by 0xFFFFFFFF
extern const char* const field_list_debug[];  // indexed by field id, FIELD_ID_FILLER + 1 slots
extern const u16 reg_field_slots[];           // by register id: field array length, fillers included
extern const tla_bucket tla_map[];            // closed by an empty record
extern const u32 tla_map_start[26];
extern const tla_bucket tla_map_map[];    // main-map blocks, closed by an empty record
extern const tla_bucket tla_halvo_map[];  // on-chip CPU blocks, closed by an empty record
extern const u16 reg_exc_list[];          // memory-hole list (may be empty)
extern const reg_idx_rec* const reg_idx_list[];
extern const u32 reg_exc_list_size[];
extern const u32 reg_exc_list_len;          // number of listed registers
extern const char* const kel_variant_name;  // "VK", "ORVEN" or "VN"
extern const u32 kel_db_num_registers;      // records of the variant (registers + memories)
extern const u32 kel_db_num_memories;
extern const u32 kel_db_num_fields;  // real field records of the variant

#ifdef __cplusplus
}
#endif
