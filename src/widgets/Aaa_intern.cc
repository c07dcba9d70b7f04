/*
 * Aaa_intern.cc: services around the layout trees: error reports of the
 * scanner and the parser, variable lookup and freeing.
 */
#include "widgets/xaw.h"
#include "widgets/Aaa_intern.h"

#include <stdio.h>
#include <string.h>

/* Characters shown on either side of the token in an error report. */
#define CONTEXT 35

static bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void layout_scan_error(const char *message, LayoutConverterStruct *state) {
  const char *base = state->base;
  const char *end = base + strlen(base);
  const char *at = state->oldfrom;
  if (at < base) at = base;
  if (at > end) at = end;
  const char *start = (at - base > CONTEXT) ? at - CONTEXT : base;
  const char *stop = (end - at > CONTEXT) ? at + CONTEXT : end;
  bool at_eof = (stop == end);

  /* Line 1: the window with white space squeezed.  A run is shown as one
   * blank just before whatever is printed next, "<EOF>" included. */
  bool white = false;
  for (const char *p = start; p < stop; p++) {
    if (is_white(*p)) {
      white = true;
      continue;
    }
    if (white) fputc(' ', stderr);
    white = false;
    fputc(*p, stderr);
  }
  if (at_eof) {
    if (white) fputc(' ', stderr);
    fputs("<EOF>", stderr);
  }
  fputc('\n', stderr);

  /* Line 2: the same walk in blanks, up to the token. */
  white = false;
  for (const char *p = start; p < at; p++) {
    if (is_white(*p)) {
      white = true;
      continue;
    }
    if (white) fputc(' ', stderr);
    white = false;
    fputc(' ', stderr);
  }
  if (white) fputc(' ', stderr);
  fputs("^\n", stderr);

  fputs(message, stderr);
  fputc('\n', stderr);
}

void maxlen_exceeded(LayoutConverterStruct *state) {
  layout_scan_error("Expression too long.", state);
}

LayoutPtr AaaParseLayout(const char *text) {
  LayoutPtr result = nullptr;
  LayoutConverterStruct state;
  state.base = state.oldfrom = state.from = text ? text : "";
  state.to = &result;
  if (layout_parse(&state) != 0) return nullptr;
  return result;
}

BoxPtr FindDefinition(BoxPtr node, XrmQuark name) {
  for (BoxPtr item = node; item && item->parent; item = item->parent) {
    for (BoxPtr b = item->parent->u.box.firstChild; b && b != item; b = b->nextSibling)
      if (b->type == VariableBox && b->u.variable.quark == name) return b;
  }
  return nullptr;
}

ExprPtr LookupVariable(BoxPtr node, XrmQuark name) {
  BoxPtr def = FindDefinition(node, name);
  return def ? def->u.variable.expr : nullptr;
}

void DisposeExpr(ExprPtr expr) {
  if (!expr) return;
  switch (expr->type) {
    case Constant:
    case Width:
    case Height:
    case Variable:
      break;
    case Binary:
      DisposeExpr(expr->u.binary.left);
      DisposeExpr(expr->u.binary.right);
      break;
    case Unary:
      DisposeExpr(expr->u.unary.down);
      break;
    default:
      fputs("AaaWidget DisposeExpr: accessed illegal memory location\n", stderr);
      return;
  }
  XtFree((char *)expr);
}

/* Frees the four glue expressions of an item.  A spacer that never got
 * into a composite (a parse that failed half-way) still holds each of its
 * glue expressions in both dimensions. */
static void FreeParams(BoxParamsRec *p) {
  DisposeExpr(p->stretch[0].expr);
  DisposeExpr(p->shrink[0].expr);
  if (p->stretch[1].expr != p->stretch[0].expr) DisposeExpr(p->stretch[1].expr);
  if (p->shrink[1].expr != p->shrink[0].expr) DisposeExpr(p->shrink[1].expr);
}

void AaaFreeLayout(LayoutPtr box) {
  if (!box) return;
  switch (box->type) {
    case BoxBox: {
      /* The composite's own params are not freed: after a layout pass they
       * are copies of its items' glue. */
      BoxPtr child = box->u.box.firstChild;
      while (child) {
        BoxPtr next = child->nextSibling;
        AaaFreeLayout(child);
        child = next;
      }
      break;
    }
    case WidgetBox:
      FreeParams(&box->params);
      break;
    case GlueBox:
      DisposeExpr(box->u.glue.expr);
      FreeParams(&box->params);
      break;
    case VariableBox:
      DisposeExpr(box->u.variable.expr);
      break;
    default:
      fputs("AaaFreeLayout: probably accessed illegal memory location\n", stderr);
      return;
  }
  XtFree((char *)box);
}
