// The layout computation without a display: natural sizes, stretch and
// shrink of every order, rounding and remainders, placement, evaluation
// and the size negotiation rules.
#include <gtest/gtest.h>

#include <limits.h>
#include <map>
#include <string>
#include <vector>

#include "widgets/xaw.h"
#include "widgets/AaaEngine.h"

namespace {

// A child as the fake host knows it. add() fills natural and border, and configure() fills the
// rest. natural counts the border: a child of 10 by 10 inside a border of 2 is entered as 14 by
// 14.
struct FakeChild {
  int natural[2] = {0, 0};
  int border = 0;
  bool placed = false;
  int x = 0, y = 0, width = 0, height = 0, bw = 0;
};

// Answers the engine's questions about children from a map, so no display is needed. A Widget here
// is just the address of a map value. std::map keeps those addresses when more children are added,
// so a handle stays valid for as long as the host lives. The host must therefore outlive any tree
// used with it.
class FakeHost : public AaaHost {
 public:
  std::map<std::string, FakeChild> kids;
  // Messages are collected and fatal() returns, unlike a handler that ends the process, so a test
  // can check both the message and the size computed after it.
  std::vector<std::string> fatals;

  void add(const std::string &name, int w, int h, int border = 0) {
    FakeChild &c = kids[name];
    c.natural[0] = w;
    c.natural[1] = h;
    c.border = border;
  }
  Widget child(XrmQuark name) override {
    // find() rather than operator[], which would create an entry and make an unknown name look
    // like a known child. Null is the answer the cases with zz and nobody depend on.
    auto it = kids.find(XrmQuarkToString(name));
    return it == kids.end() ? nullptr : (Widget)(void *)&it->second;
  }
  void natural(Widget w, int size[2]) override {
    size[0] = fake(w)->natural[0];
    size[1] = fake(w)->natural[1];
  }
  int borderWidth(Widget w) override { return fake(w)->border; }
  // Keeps only the latest geometry, so a second pass on the same host overwrites the first. width
  // and height are the inside of the child, without its border.
  void configure(Widget w, int x, int y, int width, int height, int border) override {
    FakeChild *c = fake(w);
    c->placed = true;
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
    c->bw = border;
  }
  void fatal(const char *message) override { fatals.push_back(message); }

 private:
  // Undoes the cast made in child(). The handles are not real widgets, so no Xt function may be
  // given one.
  static FakeChild *fake(Widget w) { return (FakeChild *)(void *)w; }
};

// One layout pass at the given size; the tree stays for inspection.
class Pass {
 public:
  // Runs the steps in the order they depend on each other: the natural sizes first, then the
  // root's size, since stretch or shrink is the difference between the two, then the division
  // among the items, and last the placement from the origin 0, 0. A text that does not parse fails
  // the test and leaves tree null. EXPECT is used because gtest's ASSERT macros cannot return from
  // a constructor.
  Pass(FakeHost &host, const char *text, int width, int height) : host_(host) {
    tree = AaaParseLayout(text);
    EXPECT_NE(tree, nullptr) << text;
    if (!tree) return;
    ComputeNaturalSizes(&host, tree, LayoutHorizontal);
    tree->size[0] = width;
    tree->size[1] = height;
    ComputeSizes(tree);
    SetSizes(&host, tree, 0, 0);
  }
  ~Pass() { AaaFreeLayout(tree); }
  // A copy would free the same tree a second time.
  Pass(const Pass &) = delete;
  Pass &operator=(const Pass &) = delete;
  LayoutPtr tree = nullptr;

 private:
  FakeHost &host_;
};

// Gives -1 for a text that does not parse, which no layout in these tests has as its width, while
// 0 is an ordinary result.
int naturalWidth(FakeHost &host, const char *text) {
  LayoutPtr t = AaaParseLayout(text);
  EXPECT_NE(t, nullptr) << text;
  if (!t) return -1;
  ComputeNaturalSizes(&host, t, LayoutHorizontal);
  int w = t->natural[0];
  AaaFreeLayout(t);
  return w;
}

// Where each child ends up: x, y, width, height.
struct Placed {
  const char *name;
  int x, y, width, height;
};

// One row: the children with their natural width and height (no borders), the size forced on the
// root, and the geometry expected afterwards. The layout may name children that are not in the
// list.
struct LayoutCase {
  const char *what;
  const char *layout;
  std::vector<std::pair<const char *, std::pair<int, int>>> children;
  int width, height;
  std::vector<Placed> expect;
};

// The numbers follow from natural sizes. For the centred page, 200 minus 108 (page 100, two
// spacers of 4) leaves 92, so each side spacer grows by 46 to 50; downwards 100 minus 58 leaves
// 42, which makes 25 above. With weights of 1/10, 2/10 and 3/10 and one extra pixel, the first two
// shares round to 0 and the last item takes the pixel.
const std::vector<LayoutCase> &cases() {
  // In the row with two order-1 shrinkers, 90 must become 30. Order 1 can give no more than its
  // natural 10 + 30 = 40, so a and b lose 20 each and end at -10 and 10; c gives the other 20 and
  // ends at 30. The negative size hides a but still counts for the position, which puts b at -10
  // and c at 0.
  static const std::vector<LayoutCase> c = {
      {"weights 1 and 2 share 30 extra pixels as 10 and 20",
       "|h{ a<+[1]*> b<+2[1]*> }", {{"a", {10, 10}}, {"b", {10, 10}}}, 50, 10,
       {{"a", 0, 0, 20, 10}, {"b", 20, 0, 30, 10}}},
      {"31 over two equal weights: 16 (15.5 away from zero), the last 15",
       "|h{ a<+[1]*> b<+[1]*> }", {{"a", {10, 10}}, {"b", {10, 10}}}, 51, 10,
       {{"a", 0, 0, 26, 10}, {"b", 26, 0, 25, 10}}},
      {"order 2 takes all the room before order 1",
       "|h{ a<+[1]*> b<+[2]*> c<+5[1]*> }", {{"a", {10, 10}}, {"b", {10, 10}}, {"c", {10, 10}}},
       60, 10, {{"a", 0, 0, 10, 10}, {"b", 10, 0, 40, 10}, {"c", 50, 0, 10, 10}}},
      {"finite stretch only when nothing infinite", "|h{ a<+10*> b<+30*> }",
       {{"a", {10, 10}}, {"b", {10, 10}}}, 40, 10, {{"a", 0, 0, 15, 10}, {"b", 15, 0, 25, 10}}},
      {"a vertical box in a horizontal one gets the full height",
       "|h{ a |v{ b<*+[1]> c } }", {{"a", {10, 40}}, {"b", {10, 10}}, {"c", {10, 5}}}, 20, 40,
       {{"a", 0, 0, 10, 40}, {"b", 10, 0, 10, 35}, {"c", 10, 35, 10, 5}}},
      {"every item gets the full cross size, rigid or not", "|v{ a b }",
       {{"a", {30, 10}}, {"b", {20, 10}}}, 50, 20, {{"a", 0, 0, 50, 10}, {"b", 0, 10, 50, 10}}},
      {"the page stays centred between four order-1 spacers",
       "|v{ 4<+[1]> |h{ 4<+[1]> page 4<+[1]> } 4<+[1]> }", {{"page", {100, 50}}}, 200, 100,
       {{"page", 50, 25, 100, 50}}},
      {"-90% of 100, forced 50 narrower: 50 wide", "|h{ a<-90%*> }", {{"a", {100, 10}}}, 50, 10,
       {{"a", 0, 0, 50, 10}}},
      {"-90% of 100, forced 95 narrower: 5 wide", "|h{ a<-90%*> }", {{"a", {100, 10}}}, 5, 10,
       {{"a", 0, 0, 5, 10}}},
      {"-90% of 100, forced 200 narrower: hidden as 1 by 1", "|h{ a<-90%*> }",
       {{"a", {100, 10}}}, -100, 10, {{"a", -1, -1, 1, 1}}},
      {"order-1 shrinkers give their whole size, the finite one the rest",
       "|h{ a<-[1]*> b<-[1]*> c<-20*> }", {{"a", {10, 10}}, {"b", {30, 10}}, {"c", {50, 10}}}, 30,
       10, {{"a", -1, -1, 1, 1}, {"b", -10, 0, 10, 10}, {"c", 0, 0, 30, 10}}},
      {"the last item of an order takes the remainder of fractional weights",
       "|h{ a<+(1/10)*> b<+(2/10)*> c<+(3/10)*> }",
       {{"a", {10, 10}}, {"b", {10, 10}}, {"c", {10, 10}}}, 31, 10,
       {{"a", 0, 0, 10, 10}, {"b", 10, 0, 10, 10}, {"c", 20, 0, 11, 10}}},
      {"all rigid: the first definition takes the change", "|h{ x=1 a b }",
       {{"a", {10, 10}}, {"b", {10, 10}}}, 30, 10, {{"a", 10, 0, 10, 10}, {"b", 20, 0, 10, 10}}},
      {"an unknown name still reserves its glue", "|h{ zz<+[1]*> a }", {{"a", {10, 10}}}, 25, 10,
       {{"a", 15, 0, 10, 10}}},
      {"nested boxes add up along and take the largest across",
       "|v{ |h{ a 5 b } 3 |h{ c<+[1]*> } }", {{"a", {10, 10}}, {"b", {20, 8}}, {"c", {10, 4}}}, 50,
       17, {{"a", 0, 0, 10, 10}, {"b", 15, 0, 20, 10}, {"c", 0, 13, 50, 4}}},
      {"sizes and positions stay in the 16-bit range", "|h{ 40000 a<+[1]*> }",
       {{"a", {10, 10}}}, 100000, 10, {{"a", 32767, 0, 32767, 10}}},
  };
  return c;
}

TEST(AaaEngine, DistributesAndPlaces) {
  for (const LayoutCase &c : cases()) {
    FakeHost host;
    for (auto &ch : c.children) host.add(ch.first, ch.second.first, ch.second.second);
    Pass pass(host, c.layout, c.width, c.height);
    for (const Placed &p : c.expect) {
      // For a name that is not among the children operator[] creates an entry that was never
      // placed, so a misspelt row fails at the first check instead of comparing zeros.
      const FakeChild &k = host.kids[p.name];
      EXPECT_TRUE(k.placed) << c.what << ": " << p.name;
      EXPECT_EQ(k.x, p.x) << c.what << ": " << p.name << " x";
      EXPECT_EQ(k.y, p.y) << c.what << ": " << p.name << " y";
      EXPECT_EQ(k.width, p.width) << c.what << ": " << p.name << " width";
      EXPECT_EQ(k.height, p.height) << c.what << ": " << p.name << " height";
    }
  }
}

TEST(AaaEngine, BorderWidthIsInsideTheNaturalSize) {
  FakeHost host;
  host.add("a", 14, 14, 2);  // 10 by 10 inside a border of 2
  host.add("b", 6, 6, 3);
  // The natural widths add up to 14 + 6 = 20. The other 20 are shared equally, so a becomes 24
  // wide with its border.
  Pass pass(host, "|h{ a<+[1]*> b<+[1]*> }", 40, 20);
  EXPECT_EQ(host.kids["a"].width, 20);  // 24 outer minus two borders
  EXPECT_EQ(host.kids["a"].height, 16);
  EXPECT_EQ(host.kids["a"].bw, 2);
  // b is 20 outer wide; with no room left inside it is moved out of sight.
  Pass squeezed(host, "|h{ a b<-100%*> }", 14, 14);
  // b gives up its whole 6 and has nothing left. It is kept 1 wide inside, which with two borders
  // of 3 makes 7, so x = -7 puts it entirely left of the edge. Without a border the same rule
  // gives -1.
  EXPECT_EQ(host.kids["b"].x, -7);
  EXPECT_EQ(host.kids["b"].width, 1);
  EXPECT_EQ(host.kids["b"].bw, 3);
}

// Checks sums along the box, the size across it and the arithmetic in expressions. Some rows by
// number: (50%of 8) (2+3*4) (8/2/2) is 4 + 14 + 2 = 20; of two definitions of a in one box the
// first counts; a division by zero gives 0; sums and products too large for an int stop at
// INT_MAX.
TEST(AaaEngine, NaturalSizes) {
  FakeHost host;
  host.add("a", 30, 10);
  host.add("b", 20, 10);
  struct {
    const char *layout;
    int width, height;
  } table[] = {
      {"|v{ a b }", 30, 20},
      // A rigid smaller item across a shrinkable one limits the box.
      {"|v{ a<-10*> b }", 20, 20},
      {"|h{ a 5 b }", 55, 10},
      {"|h{ 50% a }", 30, 10},  // a percentage as a length is of 0
      {"|h{ (|width a) (|height b) (|width nobody) }", 40, 0},
      {"|h{ (50%of 8) (2+3*4) (8/2/2) }", 20, 0},
      {"|h{ (10-2*3) }", 4, 0},
      {"|h{ 5 (0-5) }", 0, 0},
      {"|h{ a=1 a=2 $a }", 1, 0},
      {"|h{ x=3 |v{ |h{ $x } } }", 3, 0},
      {"|h{ (5/0) }", 0, 0},
      {"|h{ (1000000*1000000*1000000*1000000) }", INT_MAX, 0},
      {"|h{ 2000000000 2000000000 }", INT_MAX, 0},
  };
  for (auto &t : table) {
    LayoutPtr tree = AaaParseLayout(t.layout);
    ASSERT_NE(tree, nullptr) << t.layout;
    // The direction passed here does not replace the root's own: the |v{ rows still add up their
    // heights.
    ComputeNaturalSizes(&host, tree, LayoutHorizontal);
    EXPECT_EQ(tree->natural[0], t.width) << t.layout;
    EXPECT_EQ(tree->natural[1], t.height) << t.layout;
    AaaFreeLayout(tree);
  }
  // Unknown names, division by zero and overflow are all settled without a call to fatal().
  EXPECT_TRUE(host.fatals.empty());
}

// Percentages in glue refer to the item's own natural size along that direction: 50% of 40 is 20,
// and 25% of the spacer's 7 is 1.75, kept as a fraction. |height a gives the 10 of the shrink.
TEST(AaaEngine, GlueValuesAreEvaluatedAgainstTheNaturalSize) {
  FakeHost host;
  host.add("a", 40, 10);
  Pass pass(host, "|h{ a<+50%-(|height a)*+[2]> 7<+25%> }", 40, 10);
  BoxPtr a = pass.tree->u.box.firstChild;
  EXPECT_EQ(a->params.stretch[0].order, 0);
  EXPECT_EQ(a->params.stretch[0].value, 20.0);
  EXPECT_EQ(a->params.shrink[0].value, 10.0);
  EXPECT_EQ(a->params.stretch[1].order, 2);
  EXPECT_EQ(a->params.shrink[1].order, -1);  // none written: no shrink at all
  BoxPtr s = a->nextSibling;
  EXPECT_EQ(s->natural[0], 7);
  EXPECT_EQ(s->params.stretch[0].value, 1.75);
  EXPECT_EQ(s->params.stretch[1].order, AAA_ORDER_INFINITE);
}

// Only definitions written before the use count, so the x=5 that follows does not help. After the
// report the variable counts as 0.
TEST(AaaEngine, UndefinedVariableIsFatal) {
  FakeHost host;
  EXPECT_EQ(naturalWidth(host, "|h{ $x x=5 }"), 0);
  // ASSERT, because fatals[0] must not be read when the list is empty.
  ASSERT_EQ(host.fatals.size(), 1u);
  EXPECT_EQ(host.fatals[0], "Aaa Widget: Variable 'x' is undefined.\n");
}

// $a needs b, and b needs a again; that inner a counts as 0, so b is 0 and a is 0 + 1 = 1.
TEST(AaaEngine, SelfReferenceIsReportedOnceAndCountsAsZero) {
  FakeHost host;
  LayoutPtr tree = AaaParseLayout("|h{ a=($b+1) b=($a*2) $a }");
  ASSERT_NE(tree, nullptr);
  testing::internal::CaptureStderr();
  ComputeNaturalSizes(&host, tree, LayoutHorizontal);
  // The second pass over the same tree must stay silent: the capture covers both calls and expects
  // a single message. The report goes to standard error, not through fatal().
  ComputeNaturalSizes(&host, tree, LayoutHorizontal);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(tree->natural[0], 1);
  EXPECT_EQ(err, "Aaa Widget: Variable 'a' is defined by itself.\n");
  AaaFreeLayout(tree);
}

TEST(AaaEngine, ZeroGlueTotalGivesNoChange) {
  // Weights that cancel: no division by zero, nobody moves.
  FakeHost host;
  host.add("a", 10, 10);
  host.add("b", 10, 10);
  Pass pass(host, "|h{ a<+(0-5)*> b<+5*> }", 30, 10);
  EXPECT_EQ(host.kids["a"].width, 10);
  // The 10 extra pixels all end up in b, the last item of its order, while a keeps its natural
  // width.
  EXPECT_EQ(host.kids["b"].width, 20);
}

TEST(AaaEngine, FittingWidth) {
  // A row of a shrinkable button and a title that gives way first, above
  // a page that decides the natural width.
  const char *row = "|v{ |h{ button<-90%*> title<+[1]-(100%)[1]*> } |h{ page<+9999-100%*> } }";
  struct {
    const char *what;
    const char *layout;
    const char *child;
    int want;
  } table[] = {
      {"the title only fits beside the whole button", row, "title", 150},
      {"the button fits once the title has given all its room", row, "button", 100},
      {"margins around the row count",
       "|h{ 8 |v{ |h{ button<-90%*> title<+[1]-(100%)[1]*> } |h{ page<+9999-100%*> } } 8 }",
       "title", 166},
      {"a rigid row never gets less than its natural width", "|v{ |h{ button title } page }",
       "button", 1},
      {"a name the layout does not have", row, "nobody", 0},
      {"a child squeezed even in the widest root", "|h{ button<-[1]*> 40000 }", "button", 0},
  };
  for (auto &t : table) {
    // A new host for each row, so the widths read below come from this row's layout.
    FakeHost host;
    host.add("button", 100, 10);
    host.add("title", 50, 10);
    host.add("page", 20, 30);
    // Known to the host but absent from the layouts, so the 0 comes from searching the tree and
    // not from a null widget.
    host.add("nobody", 5, 5);
    LayoutPtr tree = AaaParseLayout(t.layout);
    ASSERT_NE(tree, nullptr) << t.layout;
    ComputeNaturalSizes(&host, tree, LayoutHorizontal);
    Widget child = host.child(XrmStringToQuark(t.child));
    EXPECT_EQ(AaaFittingWidth(tree, child, 40), t.want) << t.what;
    // 0 means that no width fits and 1 has no usable width below it, so neither can be tried one
    // pixel smaller.
    if (t.want > 1) {
      // One pixel less squeezes it.
      tree->size[0] = t.want - 1;
      // The height must be the one given to AaaFittingWidth, so that only the width differs.
      tree->size[1] = 40;
      ComputeSizes(tree);
      SetSizes(&host, tree, 0, 0);
      EXPECT_LT(host.kids[t.child].width, host.kids[t.child].natural[0]) << t.what;
    }
    AaaFreeLayout(tree);
  }
}

// The policy holds whether width and height may change, then the maximum width and height, then
// the minimum ones; a limit of 0 means none. The rows give the current size, the natural size,
// whether to ask, and the size to ask for.
TEST(AaaEngine, ResizeRequests) {
  struct {
    const char *what;
    AaaSizePolicy policy;
    int width, height, nw, nh;
    bool ask;
    int pw, ph;
  } table[] = {
      {"natural size", {true, true, 0, 0, 0, 0}, 100, 100, 200, 50, true, 200, 50},
      {"already natural", {true, true, 0, 0, 0, 0}, 200, 50, 200, 50, false, 200, 50},
      {"no resizing at all", {false, false, 0, 0, 0, 0}, 100, 100, 200, 50, false, 100, 100},
      {"width fixed", {false, true, 0, 0, 0, 0}, 100, 100, 200, 50, true, 100, 50},
      {"width fixed, height natural", {false, true, 0, 0, 0, 0}, 100, 50, 200, 50, false, 100, 50},
      {"maximum", {true, true, 300, 0, 0, 0}, 250, 50, 500, 50, true, 300, 50},
      {"maximum raised to the current width", {true, true, 300, 0, 0, 0}, 400, 50, 500, 50,
       false, 400, 50},
      {"minimum", {true, true, 0, 0, 100, 80}, 120, 90, 50, 20, true, 100, 80},
      {"nothing below 1", {true, true, 0, 0, 0, 0}, 10, 10, 0, -5, true, 1, 1},
  };
  for (auto &t : table) {
    AaaSizePolicy p = t.policy;
    // Limits are widened to include the current size before the preferred size is computed. With a
    // maximum of 300 and a current width of 400 the limit becomes 400, so a natural 500 is cut to
    // 400 and there is nothing to ask.
    AaaWidenLimits(&p, t.width, t.height);
    int pw, ph;
    EXPECT_EQ(AaaPreferredSize(&p, t.width, t.height, t.nw, t.nh, &pw, &ph), t.ask) << t.what;
    // The size is filled in even when the answer is not to ask; in those rows it equals the
    // current size.
    EXPECT_EQ(pw, t.pw) << t.what;
    EXPECT_EQ(ph, t.ph) << t.what;
  }
  AaaSizePolicy p = {true, true, 300, 300, 200, 200};
  // Each dimension moves only the limit it breaks: 400 raises the maximum width, 100 lowers the
  // minimum height, and the other two stay.
  AaaWidenLimits(&p, 400, 100);
  EXPECT_EQ(p.maximum_width, 400);
  EXPECT_EQ(p.maximum_height, 300);
  EXPECT_EQ(p.minimum_width, 200);
  EXPECT_EQ(p.minimum_height, 100);
}

// The first pair of numbers is the natural size, the second the current one.
TEST(AaaEngine, QueryAnswers) {
  AaaGeometry reply;
  // No proposal: the natural size, flagged where it differs.
  EXPECT_EQ(AaaQueryAnswer(nullptr, 100, 50, 100, 50, &reply), AaaYes);
  EXPECT_EQ(reply.width, 100);
  EXPECT_EQ(AaaQueryAnswer(nullptr, 100, 50, 100, 60, &reply), AaaAlmost);
  EXPECT_FALSE(reply.has_width);
  EXPECT_TRUE(reply.has_height);
  EXPECT_EQ(reply.height, 50);

  // The three flags tell which of width, height and border are proposed; the numbers after them
  // count only where the flag is set.
  AaaGeometry in = {true, false, false, 80, 0, 0};
  // Narrower than natural while already natural: No.
  EXPECT_EQ(AaaQueryAnswer(&in, 100, 50, 100, 50, &reply), AaaNo);
  // Narrower than natural, currently something else: Almost, natural.
  EXPECT_EQ(AaaQueryAnswer(&in, 100, 50, 90, 50, &reply), AaaAlmost);
  EXPECT_TRUE(reply.has_width);
  EXPECT_EQ(reply.width, 100);
  in.width = 120;
  EXPECT_EQ(AaaQueryAnswer(&in, 100, 50, 90, 50, &reply), AaaYes);
  // A height refusal wins over a width compromise.
  AaaGeometry both = {true, true, false, 80, 40, 0};
  // The height is already the natural 50, so asking for 40 is refused, although the width alone
  // would get a compromise. With a current height of 45 both dimensions get one.
  EXPECT_EQ(AaaQueryAnswer(&both, 100, 50, 90, 50, &reply), AaaNo);
  EXPECT_EQ(AaaQueryAnswer(&both, 100, 50, 90, 45, &reply), AaaAlmost);
  EXPECT_TRUE(reply.has_width && reply.has_height);
}

TEST(AaaEngine, ChildSizes) {
  // Holds the natural size with borders, the border, and the forced sizes, where 0 means not
  // forced.
  AaaChildSize c = {{0, 0}, 0, {0, 0}};
  // Both borders are added: 30 + 2*2 = 34 and 20 + 2*2 = 24.
  AaaDesiredSize(&c, 30, 20, 2);
  EXPECT_EQ(c.natural[0], 34);
  EXPECT_EQ(c.natural[1], 24);
  EXPECT_EQ(c.border, 2);

  // The same geometry again changes nothing.
  AaaGeometry same = {true, true, true, 30, 20, 2};
  EXPECT_FALSE(AaaChildRequest(&c, &same, 30, 20, 2));
  EXPECT_EQ(c.natural[0], 34);

  AaaGeometry border = {false, false, true, 0, 0, 5};
  // Only the border is flagged, so the zeros in the request are ignored and the current 30 by 20
  // is used: 30 + 2*5 = 40 and 20 + 2*5 = 30.
  EXPECT_TRUE(AaaChildRequest(&c, &border, 30, 20, 2));
  EXPECT_EQ(c.natural[0], 40);
  EXPECT_EQ(c.natural[1], 30);
  EXPECT_EQ(c.border, 5);

  AaaGeometry width = {true, false, false, 50, 0, 0};
  EXPECT_TRUE(AaaChildRequest(&c, &width, 30, 20, 5));
  EXPECT_EQ(c.natural[0], 60);

  // A forced size stays whatever the child asks for.
  AaaChildSize f = {{0, 0}, 0, {77, 0}};
  AaaDesiredSize(&f, 30, 20, 1);
  EXPECT_EQ(f.natural[0], 77);
  EXPECT_EQ(f.natural[1], 22);
  AaaGeometry grow = {true, true, false, 90, 90, 0};
  // The request still counts as a change because the height goes from 22 to 90 + 2 = 92; the
  // forced 77 hides the change in width.
  EXPECT_TRUE(AaaChildRequest(&f, &grow, 30, 20, 1));
  EXPECT_EQ(f.natural[0], 77);
  EXPECT_EQ(f.natural[1], 92);
}

}  // namespace
