/*
 * Aaa_bison.y: grammar of the layout language.
 *
 * The parser prefix "layout_" keeps every generated name clear of the
 * LayYY parser inside libXaw3d.  The items of a composite are collected
 * right-recursively, so they stay on the parser stack until the closing
 * brace; that stack is fixed at AAA_PARSER_STACK entries.
 */
%code requires {
#include "widgets/Aaa_intern.h"
}

%code top {
#include "widgets/xaw.h"
/* The generated parser keeps a label for a stack growth it never does. */
#pragma GCC diagnostic ignored "-Wunused-label"
}

%code {
#include "widgets/Aaa_lex.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Exit status after a parser stack overflow: the program cannot go on
 * without its layout, and a caller must see that it failed. */
#define AAA_OVERFLOW_STATUS 1

static bool overflow_exits = true;

static void layout_stack_overflow(long used);
static void layout_error(LayoutConverterStruct *state, const char *msg);
static BoxPtr NewBox(BoxType type);
static ExprPtr NewExpr(ExprType type);
static ExprPtr NewUnary(Operator op, ExprPtr down);
static ExprPtr NewBinary(Operator op, ExprPtr left, ExprPtr right);
static void FreeItems(BoxPtr first);

#define YYINITDEPTH AAA_PARSER_STACK
#define YYMAXDEPTH AAA_PARSER_STACK
#define yyoverflow(msg, ss, sss, vs, vss, size) \
  layout_stack_overflow((long)((sss) / sizeof(**(ss))))
}

%define api.prefix {layout_}
%define api.pure full
%define api.token.prefix {TOK_}
/* Reduce only with the lookahead in hand: the top rule then runs only
 * once the end of the string has been seen. */
%define lr.default-reduction accepting
%parse-param {LayoutConverterStruct *state}
%lex-param {LayoutConverterStruct *state}

%union {
  int ival;
  Operator oval;
  XrmQuark qval;
  LayoutDirection dir;
  ExprPtr expr;
  BoxPtr box;
  BoxPtr items;
  GlueRec glue;
  struct {
    GlueRec stretch;
    GlueRec shrink;
  } half;
  BoxParamsRec params;
}

%token OC CC OA CA OP CP EQUAL DOLLAR
%token <oval> PLUS MINUS TIMES DIVIDE PERCENTOF PERCENT
%token <ival> NUMBER ORDER
%token <qval> NAME
%token HORIZONTAL VERTICAL WIDTH HEIGHT

%type <box> composite item
%type <items> items
%type <dir> direction
%type <params> widget_glue
%type <half> spacer_glue half
%type <glue> stretch_part shrink_part amount
%type <expr> signed_term term expr

%destructor { DisposeExpr($$); } <expr>
%destructor { AaaFreeLayout($$); } <box>
%destructor { FreeItems($$); } <items>
%destructor { DisposeExpr($$.expr); } <glue>
%destructor { DisposeExpr($$.stretch.expr); DisposeExpr($$.shrink.expr); } <half>
%destructor {
  DisposeExpr($$.stretch[0].expr);
  DisposeExpr($$.shrink[0].expr);
  DisposeExpr($$.stretch[1].expr);
  DisposeExpr($$.shrink[1].expr);
} <params>

%left PLUS MINUS
%left TIMES DIVIDE PERCENTOF
%precedence SIGN

%%

layout
  : composite { *state->to = $1; }
  ;

composite
  : direction OC items CC {
      $$ = NewBox(BoxBox);
      $$->u.box.dir = $1;
      $$->u.box.firstChild = $3;
      int cross = !$1;
      for (BoxPtr item = $3; item; item = item->nextSibling) {
        item->parent = $$;
        if (item->type == GlueBox) {
          /* A spacer never limits the other dimension; this also drops
           * the second reference to its glue expressions. */
          item->params.stretch[cross].order = AAA_ORDER_INFINITE;
          item->params.stretch[cross].value = 1.0;
          item->params.stretch[cross].expr = nullptr;
          item->params.shrink[cross] = item->params.stretch[cross];
        }
      }
    }
  ;

direction
  : HORIZONTAL { $$ = LayoutHorizontal; }
  | VERTICAL { $$ = LayoutVertical; }
  ;

items
  : item items { $1->nextSibling = $2; $$ = $1; }
  | item { $$ = $1; }
  ;

item
  : NAME {
      $$ = NewBox(WidgetBox);
      $$->u.widget.quark = $1;
    }
  | NAME widget_glue {
      $$ = NewBox(WidgetBox);
      $$->u.widget.quark = $1;
      $$->params = $2;
    }
  | signed_term {
      $$ = NewBox(GlueBox);
      $$->u.glue.expr = $1;
    }
  | signed_term spacer_glue {
      $$ = NewBox(GlueBox);
      $$->u.glue.expr = $1;
      $$->params.stretch[0] = $$->params.stretch[1] = $2.stretch;
      $$->params.shrink[0] = $$->params.shrink[1] = $2.shrink;
    }
  | NAME EQUAL signed_term {
      $$ = NewBox(VariableBox);
      $$->u.variable.quark = $1;
      $$->u.variable.expr = $3;
    }
  | composite { $$ = $1; }
  ;

widget_glue
  : OA half TIMES half CA {
      $$.stretch[0] = $2.stretch;
      $$.shrink[0] = $2.shrink;
      $$.stretch[1] = $4.stretch;
      $$.shrink[1] = $4.shrink;
    }
  ;

spacer_glue
  : OA half CA { $$ = $2; }
  ;

half
  : stretch_part shrink_part { $$.stretch = $1; $$.shrink = $2; }
  ;

stretch_part
  : %empty { $$.order = 0; $$.value = 0.0; $$.expr = nullptr; }
  | PLUS amount { $$ = $2; }
  ;

shrink_part
  : %empty { $$.order = 0; $$.value = 0.0; $$.expr = nullptr; }
  | MINUS amount { $$ = $2; }
  ;

amount
  : term ORDER { $$.order = $2; $$.value = 0.0; $$.expr = $1; }
  | term { $$.order = 0; $$.value = 0.0; $$.expr = $1; }
  | ORDER { $$.order = $1; $$.value = 1.0; $$.expr = nullptr; }
  ;

signed_term
  : MINUS term { $$ = NewUnary(Minus, $2); }
  | PLUS term { $$ = $2; }
  | term { $$ = $1; }
  ;

term
  : WIDTH NAME { $$ = NewExpr(Width); $$->u.width = $2; }
  | HEIGHT NAME { $$ = NewExpr(Height); $$->u.height = $2; }
  | OP expr CP { $$ = $2; }
  | term PERCENT { $$ = NewUnary(Percent, $1); }
  | NUMBER { $$ = NewExpr(Constant); $$->u.constant = $1; }
  | DOLLAR NAME { $$ = NewExpr(Variable); $$->u.variable = $2; }
  ;

expr
  : expr PLUS expr { $$ = NewBinary($2, $1, $3); }
  | expr MINUS expr { $$ = NewBinary($2, $1, $3); }
  | expr TIMES expr { $$ = NewBinary($2, $1, $3); }
  | expr DIVIDE expr { $$ = NewBinary($2, $1, $3); }
  | expr PERCENTOF expr { $$ = NewBinary($2, $1, $3); }
  | MINUS expr %prec SIGN { $$ = NewUnary(Minus, $2); }
  | PLUS expr %prec SIGN { $$ = $2; }
  | term { $$ = $1; }
  ;

%%

void layout_set_overflow_exit(bool do_exit) { overflow_exits = do_exit; }

/* Called by the parser with its stack full; the parse is abandoned
 * afterwards unless the process ends here. */
static void layout_stack_overflow(long used) {
  fprintf(stderr, "yyoverflow: stack overflow\n");
  fprintf(stderr, "   maximal stacksize: %d\n", AAA_PARSER_STACK);
  fprintf(stderr, "   used             : %ld\n", used);
  fprintf(stderr, "Overflow forces image exit, bye bye.\n");
  if (overflow_exits) exit(AAA_OVERFLOW_STATUS);
}

static void layout_error(LayoutConverterStruct *state, const char *) {
  layout_scan_error("parse error", state);
}

static BoxPtr NewBox(BoxType type) {
  BoxPtr box = (BoxPtr)XtMalloc(sizeof(BoxRec));
  memset(box, 0, sizeof(BoxRec));
  box->type = type;
  return box;
}

static ExprPtr NewExpr(ExprType type) {
  ExprPtr expr = (ExprPtr)XtMalloc(sizeof(ExprRec));
  memset(expr, 0, sizeof(ExprRec));
  expr->type = type;
  return expr;
}

static ExprPtr NewUnary(Operator op, ExprPtr down) {
  ExprPtr expr = NewExpr(Unary);
  expr->u.unary.op = op;
  expr->u.unary.down = down;
  return expr;
}

static ExprPtr NewBinary(Operator op, ExprPtr left, ExprPtr right) {
  ExprPtr expr = NewExpr(Binary);
  expr->u.binary.op = op;
  expr->u.binary.left = left;
  expr->u.binary.right = right;
  return expr;
}

/* Items collected but not yet in a composite (the parse failed). */
static void FreeItems(BoxPtr first) {
  while (first) {
    BoxPtr next = first->nextSibling;
    AaaFreeLayout(first);
    first = next;
  }
}
