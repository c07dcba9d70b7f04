// The layout language: the built-in layouts parse, the trees have the
// right shape, malformed strings give the exact reports, and the parser
// stack limit ends the process as it should.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "widgets/xaw.h"
#include "widgets/Aaa_intern.h"

namespace {

// What one parse left behind. rc starts at -1, which differs from the 0 and 1 the tests expect.
// The caller owns tree and frees it with AaaFreeLayout.
struct ParseResult {
  LayoutPtr tree = nullptr;
  int rc = -1;
  std::string err;
};

// Parses text and collects what the parser writes to standard error. The state only points into
// text, which must stay unchanged until layout_parse returns. gtest allows one capture of standard
// error at a time, so parse() must not be called while another one is running.
ParseResult parse(const std::string &text) {
  ParseResult r;
  LayoutConverterStruct state;
  // All three read positions begin at the start of the text.
  state.base = state.oldfrom = state.from = text.c_str();
  state.to = &r.tree;
  testing::internal::CaptureStderr();
  r.rc = layout_parse(&state);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

// Xrm gives equal strings the same quark, so names in the tree can be compared as plain numbers.
XrmQuark q(const char *s) { return XrmStringToQuark(s); }

// The layouts of the built-in resources and of the two built-in styles.
const char *const kBuiltIn[] = {
    "|v{ 4<+[1]> |h{ 4<+[1]> page 4<+[1]> } 4<+[1]> }",
    R"(|v{ f=8 s=8 ss=4 sss=2 a=6 pbw=(10*(|width processButton)) pbss=($ss*($pbw/($pbw+1))) $f
  |h{ $f
    |v{ fileButton<+[1]*> $s
      |h{ 0<+[1]>
        |v{ autoResize<+30*> $a |h{ 1<+[1]> locator 1<+[1]> }
          $a openFile<+30*> 1 printAll<+30*> 1 printMarked<+30*> 1 saveAll<+30*> 1 saveMarked<+30*> $a
          |h{ 0<+[1]> pannerFrame 0<+[1]> } $a
          |h{ prevPage<+30*> 1 nextPage<+30*> } 1 redisplay<+30*> }
        0<+[1]> }
      $a |h{ 0<+[1]> toggleOdd 1 toggleEven 1 toggleCurrent 1 unmarkAll 0<+[1]> }
      $a |h{ 0<+30> newtocScroll<*+200[1]-[1]> $ss newtocFrame<-[2]*+200[1]-[1]> 0<+30> } }
    $s
    |v{ |h{ stateButton<-90%*> $ss<-90%> pageButton<-90%*> $ss<-90%> orientationButton<-90%*> $ss<-90%> scaleButton<-90%*> $ss<-90%> pagemediaButton<-90%*> $pbss<-90%>
        |v{ 0<+[1]> processButton<-90%*> 0<+[1]> } $ss<-90%>
        |v{ 0<+[1]> |h{ titleButton<+5[1]-(100%)[1]*> $ss<-90%> dateButton<+[1]-(100%)[1]*> } 0<+[1]> } }
      $s |h{ viewFrame<+9999-100%*+9999-100%> } }
    $f }
  $f })",
    "|v{ |h{ newtoc 0<+[1]> } 0<+[1]> }",
    "|v{ 4<+[1]> |h{ 4<+[1]> page<-100%*-100%> 4<+[1]> } 4<+[1]> }",
    "|h{ s=8 $s |v{ $s zviewFrame<+[2]-100%*+[2]-100%> $s dismiss<+[1]-100%*> $s } $s }",
    R"(|v{ bs=8 s=4 ss=3 sss=2 $bs |h{ $bs
    |v{ orientLabel $sss orientButton $sss forientLabel $sss forientButton $sss scalesLabel $sss scalesButton (2*$bs) swapLandscape<+[1]*> $sss autoResize<+[1]*> $sss watch<+[1]*> $sss infoVerboseLabel<+[1]*> $sss infoVerboseButton<+[1]*> }
    $ss
    |v{ mediaLabel $sss mediaButton $sss fmediaLabel $sss fmediaButton $sss scaleBaseLabel $sss scaleBaseButton (2*$bs) respectDSC<+[1]*> $sss eof<+[1]*> $sss antialias<+[1]*> $sss ascaleLabel<+[1]*> $sss ascaleFrame<+[1]*> }
    $bs }
  (2*$bs) |h{ (3*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<-90%> } $bs })",
    R"(|v{ bs=8 s=4 ss=3 sss=2 $bs |h{ $bs
    |v{ confirmLabel<+[1]*> $sss confirmButton<+[1]*> $sss titleLabel<+[1]*> $sss titleButton<+[1]*> $sss misc<+[1]*> $sss scrolling<+[1]*> $sss eyeGuide<+[1]*> $sss confirmPrint<+[1]*> $sss autoCenter<+[1]*> $sss pixmap<+[1]*> $sss magmenuLabel<+[1]*> $sss magmenuFrame<+[1]*+[1]> $sss miscmenuLabel<+[1]*> $sss miscmenuFrame<+[1]*+[1]> }
    $s
    |v{ scalesLabel<+[2]-100%*> $ss scalesFrame<+[2]-100%*+[1]> $s
      |h{ |v{ $s screenSizeLabel<+[1]*> $bs printCommandLabel<+[1]*> } $s
          |v{ screenSizeFrame<+[2]-100%*> $s printCommandFrame<+[2]-100%*> } } }
    $s |v{ mediasLabel<+[2]-100%*> $ss mediasFrame<+[2]-100%*+[1]> } $bs }
  (2*$bs) |h{ (3*$bs)<+[1]-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<+[1]-90%> } $bs })",
    R"(|v{ bs=8 s=4 ss=3 sss=2 $bs
  |h{ $bs |v{ filtersLabel<+[2]-100%*> $ss filtersFrame<+[2]-100%*+[1]> } $bs
      |v{ dirsLabel<+[2]-100%*> $ss dirsFrame<+[2]-100%*+[1]> } $bs }
  $bs
  |h{ $bs |v{ $s filterLabel<+[1]*> $bs scratchDirLabel<+[1]*> $bs saveDirLabel<+[1]*> } $s
      |v{ filterFrame<+[2]-100%*> $s scratchDirFrame<+[2]-100%*> $s saveDirFrame<+[2]-100%*> } $bs }
  (2*$bs) |h{ (3*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<-90%> } $bs })",
    R"(|v{ ls=15 bs=8 ss=3 s=4 sss=2 $bs
  |h{ $bs gsLabel 0<+[1]> }
  |h{ $bs gsFrame<+[1]-95%*> $ss safeDir $ss safer $ss quiet $bs }
  $sss |h{ $bs argumentsLabel 0<+[1]> } |h{ $bs argumentsFrame<+[1]-95%*> $bs }
  $sss |h{ $bs |v{ |h{ x11devLabel 0<+[1]> } x11devFrame<+[1]-95%*> } $ss
               |v{ |h{ x11alphadevLabel 0<+[1]> } x11alphadevFrame<+[1]-95%*> } $bs }
  $sss |h{ $bs scanLabel 0<+[1]> } |h{ $bs scanFrame<+[1]-50%*+[1]> $bs }
  $sss |h{ $bs convLabel<+50*> 0<+[1]> } |h{ $bs convFrame<+[1]-50%*+[1]> $bs }
  (2*$bs) |h{ (4*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> defaults $bs<+[1]-100%> dismiss (4*$bs)<-90%> }
  $bs })",
    "|v{ vs=8 $vs<+[1]> |h{ $vs<+[1]> message<+[1]-100%*+[1]-100%> $vs<+[1]> } $vs<+[1]> "
    "|h{ $vs<+[1]> done<-100%*> $vs<+[1]> } $vs<+[1]> }",
    "|v{ s=7 bs=14 $bs |h{ (2*$bs) message<+[1]*> (2*$bs) } $bs "
    "|h{ $bs dialog_textLabel $s dialog_textFrame<+[1]-100%*> $bs } $bs "
    "|h{ (2*$bs)<+[1]> done $bs<+[1]> cancel (2*$bs)<+[1]> } $bs }",
    "|v{ h2 =(|height message2) h3 =(|height message3) s2 =(4*($h2/($h2+1))) "
    "s3 =(8*($h3/($h3+1))) vs=10 (2*$vs) |h{ $vs |v{ message2<+[1]*> (2*$s2) message3<+[1]*> $s3 } "
    "$vs } $vs |h{ (2*$vs)<+[1]> done $vs<+[1]> cancel (2*$vs)<+[1]> } $vs }",
    R"(|v{ vs=8 (3*$vs)<+[1]-100%>
  |h{ $vs<+[1]> |h{ |v{ versionTexta (|height versionTextb) $vs } $vs |v{ 0<+[1]> versionTextb } $vs }
      $vs $vs<+2[1]> |v{ 0<+[1]> versionDone 0<+[1]> } $vs<+[1]> }
  (3*$vs) |h{ $vs<+[1]> license $vs <+[1]> } (3*$vs) |h{ $vs<+[1]> authora $vs<+[1]> } $vs
  |h{ $vs<+[1]> authorb $vs<+[1]> } $vs |h{ $vs<+[1]> authorc $vs <+[1]> } (3*$vs)
  |h{ $vs<+[1]> authord $vs <+[1]> } (2*$vs) })",
    "|v{\n  list<+[1]*> 0<+[1]>\n}",
    R"(|v{ bs = 8 s = 4 hs2 =(|height button2) hs3 =(|height button3) hs4 =(|height button4) bs2 =($bs*($hs2/($hs2+1))) bs3 =($bs*($hs3/($hs3+1))) bs4 =($bs*($hs4/($hs4+1))) $bs
  |h{ $bs pathframe<+[1]-95%*> $bs } $bs
  |h{ $bs |v{ topframe<+200-95%*-90%> 2 subframe<+[1]-[1]*+[1]-[1]> } $s
      |v{ |h{ |v{ |h{ rescan<+[1]-100%*> $s dirs<+[1]-100%*> } $s |h{ filters $s filterframe<+[1]-95%*> } } }
          $s |h{ subscroll<*+[1]-[1]> $s curframe<+[1]-[1]*+[1]-[1]> $s curscroll<*+[1]-[1]> } }
      $bs }
  $bs
  |h{ 0<+[1]> (6*$bs)<-95%> button2 0<+[1]> $bs2<+($bs2)-90%> button3 0<+[1]> $bs3<+($bs3)-90%> button4 0<+[1]> $bs4<+($bs3)-90%> button1 0<+[1]> (6*$bs)<-95%> }
  $bs })",
    R"(|v{ f=4 sss=2 pbh=(100*(|height processButton)) pbs1=($pbh/($pbh+1)) $f
  |h{ $f
    |v{ titleButton<+200-[1]*-100%> 1 dateButton<+200-[1]*-100%> 4 |h{ 2<+[1]> locator<*-100%> 1<+[1]> }
      4 fileButton<+50*-100%> 1 stateButton<+50*-100%> 1 pageButton<+50*-100%> 1 orientationButton<+50-100*-100%> 1 scaleButton<+50*-100%> 1 pagemediaButton<+50-[1]*-100%> (4*$pbs1)
      |h{ 0<+[1]> processButton<+50*-100%> 0<+[1]> } 4 |h{ 0<+[1]> pannerFrame<*-100%> 0<+[1]> } 4
      |h{ prevPage<+60*-100%> 1 nextPage<+60*-100%> } 4
      |h{ 0<+30> newtocScroll<*+200[1]-[1]> 4 newtocFrame<-[1]*+200[1]-[1]> 0<+30> } }
    $f |v{ viewFrame<+[2]-100%*+9999-100%> } $f }
  $f })",
    "|v{ |h{ fileButton stateButton pageButton orientationButton scaleButton pagemediaButton } "
    "|h{ newtocFrame<-[1]*+200[1]-[1]> viewFrame<+9999-100%*+9999-100%> } }",
};

// Acceptance means no report either: a skipped character or an unknown keyword can still leave rc
// at 0, so err has to be empty as well.
TEST(AaaParser, AcceptsEveryBuiltInLayout) {
  for (const char *text : kBuiltIn) {
    ParseResult r = parse(text);
    EXPECT_EQ(r.rc, 0) << text;
    EXPECT_EQ(r.err, "") << text;
    // The next check reads through the pointer, so a null tree has to end the test here.
    ASSERT_NE(r.tree, nullptr) << text;
    EXPECT_EQ(r.tree->type, BoxBox);
    AaaFreeLayout(r.tree);
  }
}

// Reports: the window with squeezed white space, the caret, the message.
struct ErrorCase {
  // rc and report are independent: a row with rc 0 and a report is a text where the scanner
  // complained, skipped something and the rest still parsed.
  const char *text;
  int rc;
  const char *report;
};

// Each report is a line of text, a caret line and a message, with the caret column counted after
// white space is squeezed. A skipped token may cause a second report: in "|v{ a |q }" the unknown
// keyword is reported, then the grammar fails at the same column. In "|v{ a } |q" nothing is
// needed after the box, so the parse succeeds. Glue on a widget needs the star and glue on a
// spacer must not have one, hence the errors at > in a<+[1]> and at * in 1<+5*>.
const ErrorCase kErrors[] = {
    {"|h{}", 1, "|h{}<EOF>\n   ^\nparse error\n"},
    {"", 1, "<EOF>\n^\nparse error\n"},
    {"|v{ a<+[1]> }", 1, "|v{ a<+[1]> }<EOF>\n          ^\nparse error\n"},
    {"|v{ a } b", 1, "|v{ a } b<EOF>\n        ^\nparse error\n"},
    {"|v{ a } |q", 0, "|v{ a } |q<EOF>\n        ^\nUnrecognized keyword.\n"},
    {"|v{ a |q }", 1,
     "|v{ a |q }<EOF>\n      ^\nUnrecognized keyword.\n"
     "|v{ a |q }<EOF>\n      ^\nparse error\n"},
    {"|h{ [x] }", 1, "|h{ [x] }<EOF>\n    ^\nNo match.\n|h{ [x] }<EOF>\n    ^\nparse error\n"},
    {"|h{ 1<+[2> }", 1,
     "|h{ 1<+[2> }<EOF>\n       ^\nNo match.\n|h{ 1<+[2> }<EOF>\n       ^\nparse error\n"},
    {"|h{ | 5 }", 1,
     "|h{ | 5 }<EOF>\n    ^\nMissing keyword.\n|h{ | 5 }<EOF>\n    ^\nparse error\n"},
    {"|h{ a, b }", 0, "|h{ a, b }<EOF>\n     ^\nIgnoring character.\n"},
    {"|h{ a\r }", 0, "|h{ a\r }<EOF>\n     ^\nIgnoring character.\n"},
    {"|v{ a ", 1, "|v{ a <EOF>\n      ^\nparse error\n"},
    {"|v{\n\t a\n\n  ", 1, "|v{ a <EOF>\n      ^\nparse error\n"},
    {"|h{ abcdefghijklmnopqrst }", 1,
     "|h{ abcdefghijklmnopqrst }<EOF>\n    ^\nExpression too long.\n"
     "|h{ abcdefghijklmnopqrst }<EOF>\n    ^\nparse error\n"},
    {"|h{ 12345678901234567890 }", 1,
     "|h{ 12345678901234567890 }<EOF>\n    ^\nExpression too long.\n"
     "|h{ 12345678901234567890 }<EOF>\n    ^\nparse error\n"},
    {"|h{ 5 %of 3 }", 1, "|h{ 5 %of 3 }<EOF>\n      ^\nparse error\n"},
    {"|h{ x = }", 1, "|h{ x = }<EOF>\n        ^\nparse error\n"},
    {"|h{ (1 }", 1, "|h{ (1 }<EOF>\n       ^\nparse error\n"},
    {"|h{ 1<+5*> }", 1, "|h{ 1<+5*> }<EOF>\n        ^\nparse error\n"},
    {"|h{ 1.5 }", 0, "|h{ 1.5 }<EOF>\n     ^\nIgnoring character.\n"},
    // The window: 35 characters either side of the token, no <EOF> when
    // the end is out of reach.
    {"|v{ aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd } x eeeeeeeeee ffffffffff gggggggggg hhhhhhhhhh }",
     1,
     "bbbbbbbbbb cccccccccc dddddddddd } x eeeeeeeeee ffffffffff gggggggggg\n"
     "                                   ^\nparse error\n"},
};

// Compares the whole text of the reports, so a change in wording, spacing or caret position shows
// up here.
TEST(AaaParser, ReportsErrorsWithContextAndCaret) {
  for (const ErrorCase &c : kErrors) {
    ParseResult r = parse(c.text);
    EXPECT_EQ(r.rc, c.rc) << c.text;
    EXPECT_EQ(r.err, c.report) << c.text;
    // A tree is delivered exactly when rc is 0. After a failure the pointer is still null, which
    // AaaFreeLayout accepts, so the call below needs no check.
    EXPECT_EQ(r.tree != nullptr, c.rc == 0) << c.text;
    AaaFreeLayout(r.tree);
  }
}

// 19 characters is the longest name; kErrors holds the same name with one letter more, which is
// refused. The name is tried both as a definition and after a keyword.
TEST(AaaParser, NamesOfNineteenCharactersAreAccepted) {
  ParseResult r = parse("|h{ abcdefghijklmnopqrs=1 |width abcdefghijklmnopqrs }");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, "");
  AaaFreeLayout(r.tree);
}

// Checks one glue entry as the parser leaves it. A written amount is kept as an expression while
// value is still 0, because percentages and variables can only be worked out with the natural
// sizes. Glue without an amount, as in +[1], has the fixed value 1 and no expression.
void expectGlue(const GlueRec &g, int order, double value, bool hasExpr, const char *what) {
  EXPECT_EQ(g.order, order) << what;
  EXPECT_EQ(g.value, value) << what;
  EXPECT_EQ(g.expr != nullptr, hasExpr) << what;
}

// Index 0 is the horizontal direction and index 1 the vertical one. A spacer has glue for the
// direction of its box only; across the box the parser fills in the infinite order itself, so a
// spacer does not limit the size there.
TEST(AaaParser, SpacerGlueGoesAlongTheBoxAndIsInfiniteAcross) {
  ParseResult r = parse("|h{ 10<+[1]-5> }");
  ASSERT_EQ(r.rc, 0);
  BoxPtr root = r.tree;
  EXPECT_EQ(root->u.box.dir, LayoutHorizontal);
  EXPECT_EQ(root->parent, nullptr);
  BoxPtr s = root->u.box.firstChild;
  ASSERT_EQ(s->type, GlueBox);
  EXPECT_EQ(s->parent, root);
  EXPECT_EQ(s->nextSibling, nullptr);
  ASSERT_EQ(s->u.glue.expr->type, Constant);
  EXPECT_EQ(s->u.glue.expr->u.constant, 10.0);
  // +[1] gives order 1 and weight 1, while -5 gives order 0 with the 5 held as an expression.
  expectGlue(s->params.stretch[0], 1, 1.0, false, "stretch along");
  expectGlue(s->params.shrink[0], 0, 0.0, true, "shrink along");
  EXPECT_EQ(s->params.shrink[0].expr->u.constant, 5.0);
  expectGlue(s->params.stretch[1], AAA_ORDER_INFINITE, 1.0, false, "stretch across");
  expectGlue(s->params.shrink[1], AAA_ORDER_INFINITE, 1.0, false, "shrink across");
  AaaFreeLayout(root);

  // In a vertical box the other index is the cross one.
  r = parse("|v{ 1<+2[3]> }");
  // The written glue now lands in index 1, since the box runs downwards.
  ASSERT_EQ(r.rc, 0);
  s = r.tree->u.box.firstChild;
  expectGlue(s->params.stretch[1], 3, 0.0, true, "stretch along");
  expectGlue(s->params.stretch[0], AAA_ORDER_INFINITE, 1.0, false, "stretch across");
  AaaFreeLayout(r.tree);
}

// For a widget the part before the star is horizontal and the part after it vertical, whichever
// way the box runs.
TEST(AaaParser, WidgetGlueSplitsAtTheStar) {
  // No glue at all and a lone star mean the same: a widget that is rigid in both directions.
  for (const char *text : {"|v{ a }", "|v{ a<*> }"}) {
    ParseResult r = parse(text);
    ASSERT_EQ(r.rc, 0) << text;
    BoxPtr w = r.tree->u.box.firstChild;
    ASSERT_EQ(w->type, WidgetBox);
    EXPECT_EQ(w->u.widget.quark, q("a"));
    for (int d = 0; d < 2; d++) {
      expectGlue(w->params.stretch[d], 0, 0.0, false, text);
      expectGlue(w->params.shrink[d], 0, 0.0, false, text);
    }
    AaaFreeLayout(r.tree);
  }
  ParseResult r = parse("|h{ a<+2[3]-(1+2)*-[2]> b<+[]*> }");
  ASSERT_EQ(r.rc, 0);
  BoxPtr a = r.tree->u.box.firstChild;
  expectGlue(a->params.stretch[0], 3, 0.0, true, "a stretch x");
  expectGlue(a->params.shrink[0], 0, 0.0, true, "a shrink x");
  // The sum stays a tree of operations; the parser does not work it out to 3.
  EXPECT_EQ(a->params.shrink[0].expr->type, Binary);
  expectGlue(a->params.stretch[1], 0, 0.0, false, "a stretch y");
  expectGlue(a->params.shrink[1], 2, 1.0, false, "a shrink y");
  // Empty brackets are order 0: a finite stretch of 1.
  expectGlue(a->nextSibling->params.stretch[0], 0, 1.0, false, "b stretch x");
  AaaFreeLayout(r.tree);
}

// Items become siblings in the order written, definitions included, so the test walks them one by
// one from firstChild.
TEST(AaaParser, DefinitionsSignsAndNesting) {
  ParseResult r = parse("|h{ x=5 $x -5 +6 |v{ y } }");
  ASSERT_EQ(r.rc, 0);
  BoxPtr def = r.tree->u.box.firstChild;
  ASSERT_EQ(def->type, VariableBox);
  EXPECT_EQ(def->u.variable.quark, q("x"));
  EXPECT_EQ(def->u.variable.expr->u.constant, 5.0);
  BoxPtr use = def->nextSibling;
  ASSERT_EQ(use->type, GlueBox);
  EXPECT_EQ(use->u.glue.expr->type, Variable);
  EXPECT_EQ(use->u.glue.expr->u.variable, q("x"));
  BoxPtr neg = use->nextSibling;
  // A minus sign makes a Unary node around the 5, whereas the plus sign before 6 leaves no trace.
  ASSERT_EQ(neg->u.glue.expr->type, Unary);
  EXPECT_EQ(neg->u.glue.expr->u.unary.op, Minus);
  BoxPtr pos = neg->nextSibling;
  EXPECT_EQ(pos->u.glue.expr->type, Constant);
  BoxPtr inner = pos->nextSibling;
  ASSERT_EQ(inner->type, BoxBox);
  EXPECT_EQ(inner->u.box.dir, LayoutVertical);
  EXPECT_EQ(inner->parent, r.tree);
  EXPECT_EQ(inner->u.box.firstChild->parent, inner);
  // The search goes outwards from y through the inner box to the definition standing before that
  // box. The result is the very expression held in the tree, not a copy, so it must not be freed
  // separately.
  EXPECT_EQ(LookupVariable(inner->u.box.firstChild, q("x")), def->u.variable.expr);
  // A definition does not see itself, so a lookup that starts at x=5 finds nothing.
  EXPECT_EQ(LookupVariable(def, q("x")), nullptr);
  AaaFreeLayout(r.tree);
}

// The shape of the trees fixes the results: 2+3*4 is 14 and not 20, and 8/2/2 is 2 and not 8.
TEST(AaaParser, PrecedenceAndAssociativity) {
  // "(2+3*4)": Plus(2, Times(3, 4)); "(8/2/2)": Divide(Divide(8, 2), 2);
  // "(-2*3)": Times(Minus 2, 3); "(50%of 8)" Percent; "5%%": two postfix.
  ParseResult r = parse("|h{ (2+3*4) (8/2/2) (-2*3) (50% of 8) 5%% }");
  ASSERT_EQ(r.rc, 0);
  BoxPtr s = r.tree->u.box.firstChild;
  ExprPtr e = s->u.glue.expr;
  ASSERT_EQ(e->type, Binary);
  EXPECT_EQ(e->u.binary.op, Plus);
  EXPECT_EQ(e->u.binary.right->u.binary.op, Times);
  // Moves s on to the next item and takes its expression in one statement; the checks therefore
  // depend on the order of the items in the text.
  e = (s = s->nextSibling)->u.glue.expr;
  EXPECT_EQ(e->u.binary.op, Divide);
  // The nested division is on the left, so operators of equal rank group from the left.
  EXPECT_EQ(e->u.binary.left->type, Binary);
  EXPECT_EQ(e->u.binary.right->type, Constant);
  e = (s = s->nextSibling)->u.glue.expr;
  EXPECT_EQ(e->u.binary.op, Times);
  // The minus sign binds tighter than the product: (-2)*3.
  EXPECT_EQ(e->u.binary.left->type, Unary);
  e = (s = s->nextSibling)->u.glue.expr;
  // With "of" the percentage has two operands and is Binary; the bare sign in 5%% is a Unary
  // operator that can be repeated.
  EXPECT_EQ(e->type, Binary);
  EXPECT_EQ(e->u.binary.op, Percent);
  e = (s = s->nextSibling)->u.glue.expr;
  ASSERT_EQ(e->type, Unary);
  EXPECT_EQ(e->u.unary.op, Percent);
  EXPECT_EQ(e->u.unary.down->u.unary.op, Percent);
  AaaFreeLayout(r.tree);
}

// 19 digits still pass the length limit but exceed an int, so the number is cut to 2147483647
// without a report. An order is cut to one below AAA_ORDER_INFINITE, which keeps written orders
// apart from the one the parser gives to spacers across their box.
TEST(AaaParser, NumbersAndOrdersSaturate) {
  ParseResult r = parse("|h{ 9999999999999999999<+[9999999999999999999]> }");
  ASSERT_EQ(r.rc, 0);
  EXPECT_EQ(r.err, "");
  BoxPtr s = r.tree->u.box.firstChild;
  EXPECT_EQ(s->u.glue.expr->u.constant, 2147483647.0);
  EXPECT_EQ(s->params.stretch[0].order, AAA_ORDER_INFINITE - 1);
  AaaFreeLayout(r.tree);
}

// Runs fn in a child process; gives its exit status and standard error.
struct ChildResult {
  int status = -1;
  std::string err;
};

// A full parser stack ends the whole process, so such a parse has to run in a forked child or it
// would take the test program with it.
template <typename Fn>
ChildResult inChild(Fn fn) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // Text still buffered at the fork would exist in both processes and could be written twice.
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    // Descriptor 2 itself is replaced, so whatever the child writes to standard error ends up in
    // the pipe.
    dup2(fds[1], 2);
    close(fds[0]);
    fn();
    fflush(stderr);
    // Reached only when fn returns. 99 differs from the 0, 1 and 2 used by the tests, and _exit
    // skips the exit handlers copied from the parent.
    _exit(99);
  }
  // The parent must give up its own writing end, otherwise read() would never see the end of the
  // data and the loop would hang.
  close(fds[1]);
  ChildResult r;
  // The output is read to its end before waitpid(): a child that wrote more than the pipe holds
  // would block, and waiting first would then never finish.
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.err.append(buf, (size_t)n);
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

// For example, manyItems(2) gives "|h{ 1 1 }".
std::string manyItems(int n) {
  std::string s = "|h{";
  for (int i = 0; i < n; i++) s += " 1";
  return s + " }";
}

const char kOverflow[] =
    "yyoverflow: stack overflow\n"
    "   maximal stacksize: 200\n"
    "   used             : 200\n"
    "Overflow forces image exit, bye bye.\n";

// The stack has 200 places. 250 items overflow it, while 190 leave enough room for the other
// symbols.
TEST(AaaParser, FullStackEndsTheProcess) {
  // Items stay on the stack until the closing brace.
  ChildResult r = inChild([] {
    // The temporary string lives until the end of the full expression, so its text is valid during
    // the whole parse.
    LayoutPtr t = AaaParseLayout(manyItems(250).c_str());
    (void)t;
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kOverflow);

  // Somewhat fewer items fit.
  r = inChild([] { _exit(AaaParseLayout(manyItems(190).c_str()) ? 0 : 2); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");

  // Deep nesting fills it too.
  r = inChild([] {
    // 300 open parentheses wait on the stack for their closing ones, so a single item is enough to
    // fill it.
    std::string s = "|h{ " + std::string(300, '(') + "1" + std::string(300, ')') + " }";
    AaaParseLayout(s.c_str());
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, kOverflow);
}

TEST(AaaParser, FullStackCanFailTheParseInstead) {
  // The switch holds for the whole process. It is turned back on before the first check, so the
  // other tests in this process again see the exit whatever happens here.
  layout_set_overflow_exit(false);
  ParseResult r = parse(manyItems(250));
  layout_set_overflow_exit(true);
  EXPECT_EQ(r.rc, 1);
  // The failed parse hands out no partial tree, the same as after a parse error.
  EXPECT_EQ(r.tree, nullptr);
  EXPECT_EQ(r.err, kOverflow);
}

// Builds nodes whose types match no known kind and expects one line from each function. The two
// null calls must add nothing to the text.
TEST(AaaParser, FreeingReportsNodesOfUnknownType) {
  BoxPtr box = (BoxPtr)XtMalloc(sizeof(BoxRec));
  // XtMalloc does not clear the memory; zeroing it makes the links to siblings, children and
  // parent null, so only the type is out of the ordinary.
  memset(box, 0, sizeof(BoxRec));
  box->type = (BoxType)7;
  ExprPtr expr = (ExprPtr)XtMalloc(sizeof(ExprRec));
  memset(expr, 0, sizeof(ExprRec));
  expr->type = (ExprType)9;
  testing::internal::CaptureStderr();
  AaaFreeLayout(box);
  DisposeExpr(expr);
  AaaFreeLayout(nullptr);
  DisposeExpr(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "AaaFreeLayout: probably accessed illegal memory location\n"
            "AaaWidget DisposeExpr: accessed illegal memory location\n");
  // The nodes are released here because the two functions only report an unknown type and leave
  // the memory to the caller.
  XtFree((char *)box);
  XtFree((char *)expr);
}

}  // namespace
