/*
 * Aaa_intern.h: the layout language's trees, shared by the converter, the
 * grammar, the scanner, the layout engine and the Aaa widget.
 *
 * A layout string ("|v{ 4<+[1]> page 4<+[1]> }") is turned into a tree of
 * Box records whose root is always a composite.  Lengths and glue amounts
 * are Expr trees evaluated at every layout pass.  Tree memory comes from
 * XtMalloc and goes back with XtFree; nothing here needs a display.
 *
 * Dimension index 0 is horizontal (width) and 1 vertical (height)
 * everywhere, so a composite's own direction is the index `dir` and its
 * cross direction `!dir`.
 */
#ifndef ZQ_WIDGETS_AAA_INTERN_H
#define ZQ_WIDGETS_AAA_INTERN_H

#include <X11/Xlib.h>
#include <X11/Xresource.h>

/* The same incomplete type the toolkit's Intrinsic.h names; the engine
 * only carries child handles around and never looks inside them. */
typedef struct _WidgetRec *Widget;

/* An order above anything a layout string can reach; orders read from a
 * layout are kept below it. */
#define AAA_ORDER_INFINITE 100000
#define AAA_ORDER_MAX_WRITTEN (AAA_ORDER_INFINITE - 1)

typedef enum { LayoutHorizontal = 0, LayoutVertical = 1 } LayoutDirection;

typedef enum { Plus = 0, Minus = 1, Times = 2, Divide = 3, Percent = 4 } Operator;

/* Node types have a fixed representation, so that a damaged node is a
 * value the free routines can recognise and report. */
typedef enum : int {
  Constant = 0, /* u.constant */
  Binary = 1,   /* u.binary: left op right */
  Unary = 2,    /* u.unary: op down (Minus, or Percent of the natural size) */
  Width = 3,    /* u.width: natural width of the named child */
  Height = 4,   /* u.height: natural height of the named child */
  Variable = 5  /* u.variable: value of the visible definition */
} ExprType;

typedef struct _Expr *ExprPtr;

typedef struct _Expr {
  ExprType type;
  union {
    double constant;
    struct {
      Operator op;
      ExprPtr left;
      ExprPtr right;
    } binary;
    struct {
      Operator op;
      ExprPtr down;
    } unary;
    XrmQuark width;
    XrmQuark height;
    XrmQuark variable;
  } u;
} ExprRec;

/* One stretch or shrink amount.  order -1: none at all; 0: finite;
 * n >= 1: infinite of order n, value being the weight within the order.
 * When expr is set, value is recomputed from it at every layout pass. */
typedef struct {
  int order;
  double value;
  ExprPtr expr;
} GlueRec;

typedef struct {
  GlueRec stretch[2];
  GlueRec shrink[2];
} BoxParamsRec;

typedef enum : int { BoxBox = 0, WidgetBox = 1, GlueBox = 2, VariableBox = 3 } BoxType;

typedef struct _Box *BoxPtr;
typedef BoxPtr LayoutPtr;

typedef struct _Box {
  BoxPtr nextSibling; /* next item of the same composite, null for the last */
  BoxPtr parent;      /* enclosing composite, null for the root */
  BoxParamsRec params;
  int size[2];        /* assigned by the layout computation */
  int natural[2];     /* natural size of the last pass */
  BoxType type;
  union {
    struct {
      BoxPtr firstChild;
      LayoutDirection dir;
    } box;
    struct {
      XrmQuark quark;
      Widget widget; /* looked up again at every pass; null: no such child */
    } widget;
    struct {
      ExprPtr expr; /* the spacer's length */
    } glue;
    struct {
      XrmQuark quark;
      ExprPtr expr;
      int evaluating; /* set while its value is being computed (cycles) */
      int reported;   /* a cycle through it has been reported */
    } variable;
  } u;
} BoxRec;

/* State of one conversion, shared by the parser, the scanner and the
 * error reporter. */
typedef struct {
  const char *base;    /* the whole string */
  const char *oldfrom; /* start of the token read last, for error reports */
  const char *from;    /* scan position */
  LayoutPtr *to;       /* where a successful parse stores the tree */
} LayoutConverterStruct;

/*
 * layout_parse: parses state->from to its end.  On success stores the
 * root into *state->to and returns 0; after a syntax or lexical error
 * (or a full parser stack when the process was told not to exit, see
 * layout_set_overflow_exit) returns 1 and stores nothing.
 * Errors go to standard error through layout_scan_error.  Defined by the
 * grammar, Aaa_bison.y.
 */
int layout_parse(LayoutConverterStruct *state);

/*
 * layout_scan_error: writes the three-line report for `message` to
 * standard error: the text around state->oldfrom (35 characters either
 * side, runs of white space shown as one blank, "<EOF>" when the window
 * reaches the end), a caret line pointing at state->oldfrom, and the
 * message.
 */
void layout_scan_error(const char *message, LayoutConverterStruct *state);

/* maxlen_exceeded: reports "Expression too long." at the current token. */
void maxlen_exceeded(LayoutConverterStruct *state);

/*
 * The parser's stack holds 200 entries.  When it is full the parser
 * reports the overflow on standard error and ends the process.  A fuzzer
 * or a test passes false here to have layout_parse fail instead (it then
 * returns 1 and frees everything it built).
 */
#define AAA_PARSER_STACK 200
void layout_set_overflow_exit(bool do_exit);

/*
 * AaaParseLayout: convenience entry for callers without an Xt converter:
 * parses `text` and returns the tree (caller frees with AaaFreeLayout),
 * or null after an error (already reported on standard error).
 */
LayoutPtr AaaParseLayout(const char *text);

/*
 * LookupVariable: the expression of the definition of `name` visible from
 * `node` (earlier items of each enclosing composite, innermost first), or
 * null.  FindDefinition gives the definition's node instead.
 */
ExprPtr LookupVariable(BoxPtr node, XrmQuark name);
BoxPtr FindDefinition(BoxPtr node, XrmQuark name);

/* DisposeExpr, AaaFreeLayout: free an expression tree, a layout tree;
 * null is ignored. */
void DisposeExpr(ExprPtr expr);
void AaaFreeLayout(LayoutPtr box);

#endif
