// Fuzzes the layout language: the scanner, the parser (errors, tree
// building, freeing after a failure half-way, the stack limit) and, for
// short inputs, a layout pass over whatever tree comes out.
#include <stddef.h>
#include <stdint.h>
#include <string>

#include "widgets/xaw.h"
#include "widgets/AaaEngine.h"

namespace {

// Every name is a child of 10 by 20 with a border of 1.
class FuzzHost : public AaaHost {
 public:
  Widget child(XrmQuark name) override {
    const char *s = XrmQuarkToString(name);
    return s[0] == 'z' ? nullptr : (Widget)(void *)&dummy_;
  }
  void natural(Widget, int size[2]) override {
    size[0] = 10;
    size[1] = 20;
  }
  int borderWidth(Widget) override { return 1; }
  void configure(Widget, int, int, int width, int height, int) override {
    if (width < 1 || width > 32767 || height < 1 || height > 32767) __builtin_trap();
  }
  void fatal(const char *) override {}

 private:
  int dummy_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Error reports go to standard error; run with -close_fd_mask=2 to
  // keep them out of the fuzzer's log.
  static bool once = (layout_set_overflow_exit(false), true);
  (void)once;
  std::string text((const char *)data, size);  // stops at an embedded NUL, as a resource would
  LayoutPtr tree = AaaParseLayout(text.c_str());
  if (!tree) return 0;
  // Expressions may refer to definitions many times over; keep the
  // evaluation cost of one input small.
  if (size <= 128) {
    FuzzHost host;
    for (int pass = 0; pass < 2; pass++) {
      ComputeNaturalSizes(&host, tree, LayoutHorizontal);
      tree->size[0] = pass ? 0 : 640;
      tree->size[1] = pass ? 7 : 480;
      ComputeSizes(tree);
      SetSizes(&host, tree, 0, 0);
    }
  }
  AaaFreeLayout(tree);
  return 0;
}
