// The 88E1780 tap query, the eye plot's text and the eye monitor sweeps
// behind the page-240 window, with the diagram file under a fake root.
#include <fcntl.h>

#include <filesystem>
#include <map>

#include "eye_text.h"
#include "mrvl1780_fixture.h"
#include "zos.h"
#include "zos_test.h"

namespace mrvl1780_test {
namespace {

using Matrix = u32[kEyeRows][kEyeColumns];

// The plot of two matrices as the file must show it.
std::string expected_plot(const Matrix& upper, const Matrix& lower) {
  return phykit::eye_plot_text(&upper[0][0], &lower[0][0], kEyeRows);
}

class Mrvl1780Eye : public Mrvl1780 {
 protected:
  void SetUp() override {
    Mrvl1780::SetUp();
    root.make_dirs("/tmp");
  }
  std::string diagram() const { return root.read_file("/tmp/eye_diagram"); }
  dev_ephy_status plot(void* data = nullptr) { return call(&T::get_feature, u32{getf_eye_plot}, data); }

  // The SerDes registers behind the page-240 window: register 7 takes the
  // address (bit 13 writes register 8's word there), register 9 answers it.
  // The eye monitor is ready at once and ends each measurement at once; its
  // counts name the cell: offset, phase, counter select and which sweep
  // (register 0x11 bit 11 set in the first).
  void model_eye_monitor() {
    kit.bus.on_write(p, c22_page(240), 7, [this](const phykit::MdioAccess& a) {
      const u16 address = a.value & 0x1FFF;
      if (a.value & 0x2000) {
        store(address, get(240, 8));
      } else {
        set(240, 9, serdes[address]);
      }
    });
  }
  void store(u16 address, u16 value) {
    if (address == 0x10 && !monitor_ready) value &= 0x7FFF;
    if (address == 0x11 && (value & 0x8000) && measures) {
      value &= 0x7FFF;
      const u32 o = (value >> 6) & 0x1F, c = value & 0x3F, first = (value >> 11) & 1;
      for (u32 sel = 2; sel <= 3; ++sel) counts[{sel, first, o, c}] = cell_count(o, c, sel, first);
    }
    if (address == 0x14) {
      const u32 sel = (value >> 8) & 0xF;
      const u32 o = (serdes[0x11] >> 6) & 0x1F, c = serdes[0x11] & 0x3F, first = (serdes[0x11] >> 11) & 1;
      const u32 n = counts[{sel, first, o, c}];
      serdes[0x12] = static_cast<u16>(n);
      serdes[0x13] = static_cast<u16>(n >> 16);
    }
    serdes[address] = value;
  }
  // A count that plots as four hex digits naming its cell.
  static u32 plotted(u32 o, u32 c, u32 sel, u32 first) {
    return 0x1000 + ((o << 8) | (c << 2) | ((sel - 2) << 1) | first);
  }
  static u32 cell_count(u32 o, u32 c, u32 sel, u32 first) {
    return static_cast<u32>((u64{plotted(o, c, sel, first)} * 1048576 + 9) / 10);
  }

  ZosFakeRoot root;
  std::map<u16, u16> serdes;
  std::map<std::tuple<u32, u32, u32, u32>, u32> counts;
  bool monitor_ready = true;
  bool measures = true;
};

TEST_F(Mrvl1780Eye, TapsOfTheSettingsTable) {
  struct Row {
    u32 key;
    dev_ephy_status result;
    u32 a, b, c;
  } rows[] = {{1, 0, 4, 30, 6}, {3, 0, 4, 28, 0}, {4, 0, 4, 22, 0}, {16, 0, 0, 32, 0}, {2, 2, 9, 9, 9}};
  for (const Row& r : rows) {
    ephy_tap_req req{r.key, 9, 9, 9};
    EXPECT_EQ(call(&T::get_feature, u32{getf_tap_setting}, static_cast<void*>(&req)), r.result) << r.key;
    EXPECT_EQ(req.tap_a, r.a) << r.key;
    EXPECT_EQ(req.tap_b, r.b) << r.key;
    EXPECT_EQ(req.tap_c, r.c) << r.key;
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get tap setting: Inavlid serdes_tbl_idx 2"));
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Mrvl1780Eye, PlotOfZeroMatricesAndScaledCells) {
  static Matrix upper, lower;
  memset(upper, 0, sizeof upper);
  memset(lower, 0, sizeof lower);
  eye_file_fd = zos_open("/tmp/eye_diagram", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(eye_file_fd, 0);
  EXPECT_EQ(plot_eye_diagram(upper, lower), 1);
  const std::string zero = expected_plot(upper, lower);
  EXPECT_EQ(zero.size(), 63u * (128 + 2));
  EXPECT_EQ(diagram(), zero);
  EXPECT_EQ(zero.substr(31 * 130, 40), std::string(32, '_') + "|" + std::string(7, '_'));
  EXPECT_EQ(zero.substr(0, 33), std::string(32, ' ') + "|");
  EXPECT_EQ(zero.substr(126, 3), " \n\r") << "the line break comes before the last cell";

  upper[0][0] = 104857;
  upper[0][1] = 104858;
  upper[0][2] = 1048576;
  upper[0][3] = 0xFFFFFFFF;
  lower[30][0] = 1048576 * 2;
  lower[31][5] = 1048576;  // never plotted
  zos_close(eye_file_fd);
  eye_file_fd = zos_open("/tmp/eye_diagram", O_WRONLY | O_TRUNC, 0644);
  EXPECT_EQ(plot_eye_diagram(upper, lower), 1);
  zos_close(eye_file_fd);
  eye_file_fd = -1;
  const std::string text = diagram();
  EXPECT_EQ(text.substr(0, 9), "01a9fff  ");
  EXPECT_EQ(text, expected_plot(upper, lower));
  EXPECT_EQ(text.find("14"), 32 * 130 + 3) << "lower row 30 first, after three wider cells";
  // No file: nothing written, still 1.
  EXPECT_EQ(plot_eye_diagram(upper, lower), 1);
  EXPECT_EQ(diagram(), text);
}

TEST_F(Mrvl1780Eye, SweepsComposeTheUpperAndLowerHalves) {
  model_eye_monitor();
  root.write_file("/tmp/eye_diagram", std::string(100000, 'X'));
  EXPECT_EQ(plot(), EPHY_OK) << "no data needed";
  EXPECT_EQ(eye_file_fd, -1) << "closed";
  // Every plotted cell is four hex digits naming offset, phase, counter
  // select and sweep.
  std::string text = diagram();
  std::string cells;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\n\r") == 0) {
      ++i;
      continue;
    }
    cells += text[i];
  }
  ASSERT_EQ(cells.size(), 63u * 128 * 4) << "no tail of the older file";
  auto cell = [&cells](u32 index) { return std::stoul(cells.substr(index * 4, 4), nullptr, 16); };
  for (u32 block = 0; block < 2; ++block) {
    for (u32 i = 0; i < (block == 0 ? 32u : 31u); ++i) {
      const u32 o = block == 0 ? i : 30 - i;
      for (u32 col = 0; col < kEyeColumns; ++col) {
        const u32 c = col % 64, sel = col < 64 ? 2 : 3;
        // Upper: the first sweep on the left, the second on the right; lower the other way.
        const u32 first = (block == 0) == (col < 64) ? 1 : 0;
        ASSERT_EQ(cell((block * 32 + i) * 128 + col), plotted(o, c, sel, first))
            << "block " << block << " offset " << o << " column " << col;
      }
    }
  }
  EXPECT_EQ(serdes[0x10] & 0x8000, 0) << "monitor off at the end";
  EXPECT_EQ(serdes[0x11] & 0x07C0, 0x0640 & 0x07C0);
}

TEST_F(Mrvl1780Eye, MonitorFailuresAndFileRefusals) {
  model_eye_monitor();
  monitor_ready = false;
  EXPECT_EQ(plot(), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "MRV1780: eye monitor failed"));
  EXPECT_EQ(eye_file_fd, -1);
  EXPECT_EQ(diagram(), "") << "opened, nothing written";

  // A measurement that never ends: traced, the plot written with what there is.
  monitor_ready = true;
  measures = false;
  vtlog_clear();
  EXPECT_EQ(plot(), EPHY_OK);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "eye monitor failed"), 2u) << "once per sweep";
  EXPECT_EQ(diagram().size(), 63u * 130);

  // A link in the file's place is refused.
  std::filesystem::remove(root.path("/tmp/eye_diagram"));
  root.write_file("/tmp/precious", "keep");
  std::filesystem::create_symlink(root.path("/tmp/precious"), root.path("/tmp/eye_diagram"));
  kit.bus.clear_log();
  EXPECT_EQ(plot(), EPHY_FAIL);
  EXPECT_EQ(root.read_file("/tmp/precious"), "keep");
  EXPECT_TRUE(kit.bus.log().empty());
}

}  // namespace
}  // namespace mrvl1780_test
