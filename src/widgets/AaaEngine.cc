/*
 * AaaEngine.cc: natural sizes, distribution and placement of a layout
 * tree, and the size negotiation rules of the Aaa widget.
 *
 * Glue of a higher order takes all the change before any of a lower
 * order.  Orders: -1 none, 0 finite, n >= 1 infinite of order n.
 */
#include "widgets/AaaEngine.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>

// Casting an out-of-range double to int is undefined, so NaN and both ends are caught before the
// cast. In between the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
int AaaToInt(double v) {
  if (isnan(v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

int AaaSaturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

// The lower bound is 1 because X refuses a window with a zero width or height.
int AaaClampDimension(long long v) {
  if (v < 1) return 1;
  if (v > 32767) return 32767;
  return (int)v;
}

int AaaClampPosition(long long v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  return (int)v;
}

/* ---------------------------------------------------------------- */
/* Expressions                                                      */

static double EvaluateVariable(AaaHost *host, BoxPtr node, XrmQuark name, double natural) {
  // The lookup starts at the node that uses the variable, and the definition is evaluated for that
  // same node and `natural`. A variable defined as a postfix 50 percent therefore gives 40 in an
  // item of natural size 80 and 10 in one of size 20.
  BoxPtr def = FindDefinition(node, name);
  if (!def) {
    char message[128];
    snprintf(message, sizeof message, "Aaa Widget: Variable '%s' is undefined.\n",
             XrmQuarkToString(name));
    host->fatal(message);
    return 0.0;
  }
  // Getting here with the flag set means the variable's own expression is still being evaluated
  // further up the call stack. Returning 0 ends the recursion. The flag stays set because the
  // outer call clears it, while `reported` is not cleared here, so later passes do not print the
  // message again.
  if (def->u.variable.evaluating) {
    if (!def->u.variable.reported) {
      fprintf(stderr, "Aaa Widget: Variable '%s' is defined by itself.\n",
              XrmQuarkToString(name));
      def->u.variable.reported = 1;
    }
    return 0.0;
  }
  def->u.variable.evaluating = 1;
  double v = Evaluate(host, node, def->u.variable.expr, natural);
  def->u.variable.evaluating = 0;
  return v;
}

static double ChildNatural(AaaHost *host, XrmQuark name, int dim) {
  // A name without a child counts as size 0, so an expression may refer to a child that does not
  // exist at the moment.
  Widget w = host->child(name);
  if (!w) return 0.0;
  int size[2];
  host->natural(w, size);
  return size[dim];
}

double Evaluate(AaaHost *host, BoxPtr node, ExprPtr expr, double natural) {
  if (!expr) return 0.0;
  switch (expr->type) {
    case Constant:
      return expr->u.constant;
    case Binary: {
      double left = Evaluate(host, node, expr->u.binary.left, natural);
      double right = Evaluate(host, node, expr->u.binary.right, natural);
      switch (expr->u.binary.op) {
        case Plus:
          return left + right;
        case Minus:
          return left - right;
        case Times:
          return left * right;
        case Divide:
          return right == 0.0 ? 0.0 : left / right;
        case Percent:
          // With two operands the left one is the percentage of the right one: 50 and 80 give 40.
          return left * right / 100.0;
      }
      return 0.0;
    }
    case Unary: {
      double v = Evaluate(host, node, expr->u.unary.down, natural);
      switch (expr->u.unary.op) {
        case Minus:
          return -v;
        case Percent:
          // The postfix form refers to the size passed in by the caller: 25 with a natural size of
          // 200 gives 50.
          return natural * v / 100.0;
        default:
          return 0.0;
      }
    }
    case Width:
      return ChildNatural(host, expr->u.width, 0);
    case Height:
      return ChildNatural(host, expr->u.height, 1);
    case Variable:
      return EvaluateVariable(host, node, expr->u.variable, natural);
  }
  return 0.0;
}

/* ---------------------------------------------------------------- */
/* Natural sizes                                                    */

/* An amount of 0 is no glue at all; a non-zero one is at least finite. */
static void Normalize(GlueRec *g) {
  // Order -1 sorts below finite glue, which lets a rigid item win in MinGlue and be passed over in
  // AddGlue. Orders of 1 and up stay as they are, even with an amount of 0.
  if (g->order == 0 && g->value == 0.0)
    g->order = -1;
  else if (g->order == -1 && g->value != 0.0)
    g->order = 0;
}

static void EvaluateGlue(AaaHost *host, BoxPtr node, GlueRec *g, int base) {
  // Expressions are evaluated again on each pass because they may depend on the children's current
  // sizes. Without an expression the stored value stands.
  if (g->expr) g->value = Evaluate(host, node, g->expr, base);
  Normalize(g);
}

/* Along the box: the highest order wins, equal orders add up. */
static void AddGlue(GlueRec *box, const GlueRec *item) {
  // A box at order 0 with value 4 that meets an item of order 1 with value 2 becomes order 1 with
  // value 2; a later item of order 0 then adds nothing.
  if (item->order == box->order)
    box->value += item->value;
  else if (item->order > box->order)
    *box = *item;
}

/* Across the box: the least stretchable (or shrinkable) item wins. */
static void MinGlue(GlueRec *box, const GlueRec *item) {
  // The across values start at the infinite order, so an item of lower order replaces them
  // outright.
  if (item->order == box->order) {
    if (item->value < box->value) box->value = item->value;
  } else if (item->order < box->order) {
    *box = *item;
  }
}

static void CompositeNaturalSizes(AaaHost *host, BoxPtr box) {
  int t = box->u.box.dir;
  int c = !t;
  // The sum is kept in 64 bits and saturated only once at the end, so many large items cannot
  // overflow it on the way.
  long long along = 0;
  box->natural[0] = box->natural[1] = 0;
  int minStretchOrder = AAA_ORDER_INFINITE;
  int minShrinkOrder = AAA_ORDER_INFINITE;
  box->params.stretch[t].order = 0;
  box->params.stretch[t].value = 0.0;
  box->params.stretch[t].expr = nullptr;
  box->params.shrink[t] = box->params.stretch[t];
  box->params.stretch[c].order = AAA_ORDER_INFINITE;
  box->params.shrink[c].order = AAA_ORDER_INFINITE;

  for (BoxPtr item = box->u.box.firstChild; item; item = item->nextSibling) {
    // Items get this box's direction, because their first glue pair applies along the box that
    // holds them.
    ComputeNaturalSizes(host, item, (LayoutDirection)t);
    along += item->natural[t];
    AddGlue(&box->params.shrink[t], &item->params.shrink[t]);
    AddGlue(&box->params.stretch[t], &item->params.stretch[t]);

    // The size across is settled by which side gives way more easily. A smaller item pulls the box
    // down to its size only if its stretch order is below the lowest shrink order so far. Example:
    // after an item of 80 with shrink order 1, a rigid item of 50 makes the box 50, and the larger
    // item is left to shrink.
    if (box->natural[c] >= item->natural[c]) {
      if (item->params.stretch[c].order < minShrinkOrder) {
        box->natural[c] = item->natural[c];
        minStretchOrder = item->params.stretch[c].order;
        if (item->params.shrink[c].order < minShrinkOrder)
          minShrinkOrder = item->params.shrink[c].order;
      }
    } else {
      // A larger item raises the box unless it shrinks more readily than the items so far stretch;
      // on equal orders the larger size wins. Two rigid items of 50 and 80 give 80, but a rigid 50
      // followed by an 80 with finite shrink stays at 50.
      if (item->params.shrink[c].order <= minStretchOrder) {
        box->natural[c] = item->natural[c];
        minShrinkOrder = item->params.shrink[c].order;
        if (item->params.stretch[c].order < minStretchOrder)
          minStretchOrder = item->params.stretch[c].order;
      }
    }

    MinGlue(&box->params.stretch[c], &item->params.stretch[c]);
    MinGlue(&box->params.shrink[c], &item->params.shrink[c]);
  }
  box->natural[t] = AaaSaturate(along);

  /* A finite shrink across is what the box can lose before its largest
   * finitely shrinkable item reaches its minimum. */
  if (box->params.shrink[c].order <= 0) {
    // Items of 100 with shrink 30 and of 60 with none have minimums 70 and 60, so a box of 100 can
    // lose 30. Starting from 0 keeps the result from exceeding the box's natural size.
    long long largestMinSize = 0;
    for (BoxPtr item = box->u.box.firstChild; item; item = item->nextSibling) {
      if (item->params.shrink[c].order <= 0) {
        long long minSize = (long long)item->natural[c] - AaaToInt(item->params.shrink[c].value);
        if (minSize > largestMinSize) largestMinSize = minSize;
      }
    }
    long long v = (long long)box->natural[c] - largestMinSize;
    box->params.shrink[c].value = (double)v;
    box->params.shrink[c].order = (v == 0) ? -1 : 0;
  }
}

void ComputeNaturalSizes(AaaHost *host, BoxPtr node, LayoutDirection dir) {
  int d = dir;
  switch (node->type) {
    case VariableBox:
      // A definition takes no room in the layout.
      node->natural[0] = node->natural[1] = 0;
      break;
    case WidgetBox: {
      Widget w = host->child(node->u.widget.quark);
      // The widget found here is kept in the node; Place and FindWidget use it without another
      // lookup, so they depend on this step having run for the current children.
      node->u.widget.widget = w;
      if (w)
        host->natural(w, node->natural);
      else
        node->natural[0] = node->natural[1] = 0;
      // Each glue amount is evaluated against the natural size in its own dimension, so that size
      // has to be filled in first.
      EvaluateGlue(host, node, &node->params.stretch[d], node->natural[d]);
      EvaluateGlue(host, node, &node->params.shrink[d], node->natural[d]);
      EvaluateGlue(host, node, &node->params.stretch[!d], node->natural[!d]);
      EvaluateGlue(host, node, &node->params.shrink[!d], node->natural[!d]);
      break;
    }
    case GlueBox:
      // The spacer's size is evaluated with 0 as its reference, so a postfix percentage gives 0
      // here. In its stretch and shrink below, a percentage refers to the size just computed.
      node->natural[d] = AaaToInt(Evaluate(host, node, node->u.glue.expr, 0.0));
      node->natural[!d] = 0;
      EvaluateGlue(host, node, &node->params.stretch[d], node->natural[d]);
      EvaluateGlue(host, node, &node->params.shrink[d], node->natural[d]);
      break;
    case BoxBox:
      CompositeNaturalSizes(host, node);
      break;
  }
}

/* ---------------------------------------------------------------- */
/* Distribution                                                     */

/* Rounds half away from the direction of the change. */
static long long RoundChange(double v, bool negative) {
  // Half a pixel is added in the direction of the change and the cast then truncates, so 2.5
  // becomes 3 and -2.5 becomes -3. The limits of 9.0e18 keep the cast within the range of long
  // long.
  v += negative ? -0.5 : 0.5;
  if (isnan(v)) return 0;
  if (v >= 9.0e18) return (long long)9.0e18;
  if (v <= -9.0e18) return (long long)-9.0e18;
  return (long long)v;
}

void ComputeSizes(BoxPtr box) {
  int t = box->u.box.dir;
  int c = !t;
  GlueRec totalGlue[2];
  long long totalChange[2];
  int maxGlue = 1;

  // Slot 0 holds the change and glue normally used. Slot 1 joins in only when a shrink has to be
  // split between order 1 and finite items.
  totalChange[0] = (long long)box->size[t] - box->natural[t];
  // The sign is taken before the split below alters totalChange[0], and it selects stretch or
  // shrink for all items.
  bool shrinking = totalChange[0] < 0;
  totalChange[1] = 0;
  totalGlue[1].order = AAA_ORDER_INFINITE;
  totalGlue[1].value = 0.0;
  totalGlue[1].expr = nullptr;

  if (!shrinking) {
    totalGlue[0] = box->params.stretch[t];
  } else {
    totalGlue[0] = box->params.shrink[t];
    if (totalGlue[0].order == 1) {
      /* Items of shrink order 1 can only give up their whole size; what
       * they cannot give, the finite shrinkers give. */
      long long finite = 0;
      long long infiniteNatural = 0;
      for (BoxPtr item = box->u.box.firstChild; item; item = item->nextSibling) {
        if (item->params.shrink[t].order == 0)
          finite += AaaToInt(item->params.shrink[t].value);
        else if (item->params.shrink[t].order == 1)
          infiniteNatural += item->natural[t];
      }
      // Example: A has natural size 30 and shrink order 1, B has 100 and a finite shrink of 40,
      // and the box gets 90. The change is -40 but A can give only 30, so slot 1 takes -30 and
      // slot 0 takes -10. A ends at 0 and B at 90.
      if (infiniteNatural < -totalChange[0]) {
        totalGlue[1] = box->params.shrink[t];
        totalGlue[0].order = 0;
        totalGlue[0].value = (double)finite;
        totalGlue[0].expr = nullptr;
        totalChange[1] = -infiniteNatural;
        totalChange[0] -= totalChange[1];
        maxGlue = 2;
      }
    }
  }

  // These running totals make the shares add up exactly despite rounding. A change of 10 over
  // three items of stretch 1 gives 3 and 3, and the last one takes the remaining 4.
  double remainingGlue = totalGlue[0].value + totalGlue[1].value;
  long long remainingChange = totalChange[0] + totalChange[1];
  /* Sums of fractional amounts do not cancel exactly; below this the glue
   * counts as used up, so the last item still takes what is left. */
  double spent = (fabs(totalGlue[0].value) + fabs(totalGlue[1].value)) * 1e-12;

  for (BoxPtr item = box->u.box.firstChild; item; item = item->nextSibling) {
    const GlueRec *g = shrinking ? &item->params.shrink[t] : &item->params.stretch[t];
    long long size = item->natural[t];
    for (int i = 0; i < maxGlue; i++) {
      // Only items whose order equals that of a slot change; the others keep their natural size.
      // If none matches, the items do not fill the box exactly.
      if (totalGlue[i].order != g->order) continue;
      remainingGlue -= g->value;
      long long change;
      if (remainingGlue <= spent)
        change = remainingChange;
      else if (g->value == 0.0 || totalGlue[i].value == 0.0)
        change = 0;
      else
        change = RoundChange(g->value * (double)totalChange[i] / totalGlue[i].value,
                             totalChange[i] < 0);
      // A finite share is not limited to the item's own shrink amount. If a change of -40 falls on
      // a single item of 30 with shrink 10, its size becomes -10, which Place treats as having no
      // room.
      size += change;
      remainingChange -= change;
    }
    item->size[t] = AaaSaturate(size);
    // Every item gets the full size across the box; the glue across plays no part here. Both sizes
    // must be stored before a nested box is distributed.
    item->size[c] = box->size[c];
    if (item->type == BoxBox) ComputeSizes(item);
  }
}

/* ---------------------------------------------------------------- */
/* Placement                                                        */

static void Place(AaaHost *host, BoxPtr node, long long x, long long y) {
  switch (node->type) {
    case BoxBox:
      for (BoxPtr item = node->u.box.firstChild; item; item = item->nextSibling) {
        Place(host, item, x, y);
        if (node->u.box.dir == LayoutHorizontal)
          x += item->size[0];
        else
          y += item->size[1];
      }
      break;
    case WidgetBox: {
      Widget w = node->u.widget.widget;
      // A reference without a child configures nothing, but the enclosing box still advances by
      // the size of its slot.
      if (!w) break;
      long long bw = host->borderWidth(w);
      if (bw < 0) bw = 0;
      if (bw > 32767) bw = 32767;
      // Sizes in the tree are outer sizes, while configure takes the inner one: 100 with a border
      // of 2 gives 96.
      long long width = (long long)node->size[0] - 2 * bw;
      long long height = (long long)node->size[1] - 2 * bw;
      if (width <= 0 || height <= 0) {
        // A 1 by 1 window with its borders measures 1 + 2 * bw. With a border of 2 it is placed at
        // -5 and covers -5 to -1, just short of the visible area.
        int out = AaaClampPosition(-(2 * bw) - 1);
        host->configure(w, out, out, 1, 1, (int)bw);
      } else {
        host->configure(w, AaaClampPosition(x), AaaClampPosition(y), AaaClampDimension(width),
                        AaaClampDimension(height), (int)bw);
      }
      break;
    }
    case GlueBox:
    case VariableBox:
      break;
  }
}

void SetSizes(AaaHost *host, BoxPtr node, int x, int y) { Place(host, node, x, y); }

/* ---------------------------------------------------------------- */
/* Fitting                                                          */

static BoxPtr FindWidget(BoxPtr node, Widget child) {
  // The search is depth first, so a child named more than once is represented by its first
  // reference.
  if (node->type == WidgetBox) return node->u.widget.widget == child ? node : nullptr;
  if (node->type != BoxBox) return nullptr;
  for (BoxPtr item = node->u.box.firstChild; item; item = item->nextSibling)
    if (BoxPtr found = FindWidget(item, child)) return found;
  return nullptr;
}

int AaaFittingWidth(BoxPtr root, Widget child, int height) {
  BoxPtr node = root && child ? FindWidget(root, child) : nullptr;
  if (!node) return 0;
  // Each trial runs a full distribution and overwrites the sizes in the tree; the natural sizes
  // stay untouched, so trials can be repeated in any order.
  auto fits = [&](int width) {
    root->size[0] = width;
    root->size[1] = height;
    ComputeSizes(root);
    return node->size[0] >= node->natural[0];
  };
  /* An item gets no less room in a wider root, so the widths that fit
   * are all those from the smallest one up. */
  int lo = 0, hi = 32767;
  // This establishes the rule of the search: `hi` fits, and `lo` is taken not to fit. Width 0 is
  // never tried, so the smallest answer is 1 and 0 remains free to mean that nothing fits.
  if (!fits(hi)) return 0;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(mid))
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

/* ---------------------------------------------------------------- */
/* Negotiation                                                      */

void AaaWidenLimits(AaaSizePolicy *p, int width, int height) {
  // A limit of 0 means none and must stay 0, hence the first test. With a maximum of 300 and a
  // current width of 400 the maximum becomes 400.
  if (p->maximum_width && p->maximum_width < width) p->maximum_width = width;
  if (p->maximum_height && p->maximum_height < height) p->maximum_height = height;
  if (p->minimum_width && p->minimum_width > width) p->minimum_width = width;
  if (p->minimum_height && p->minimum_height > height) p->minimum_height = height;
}

static int PreferredDimension(bool resize, int current, int natural, int maximum, int minimum) {
  if (!resize) return current;
  int v = natural;
  // The minimum is applied after the maximum and so wins when the two conflict: natural 150,
  // maximum 100 and minimum 200 give 200.
  if (maximum && v > maximum) v = maximum;
  if (minimum && v < minimum) v = minimum;
  return AaaClampDimension(v);
}

bool AaaPreferredSize(const AaaSizePolicy *p, int width, int height, int natural_width,
                      int natural_height, int *preferred_width, int *preferred_height) {
  *preferred_width = width;
  *preferred_height = height;
  if (!p->resize_width && !p->resize_height) return false;
  *preferred_width =
      PreferredDimension(p->resize_width, width, natural_width, p->maximum_width, p->minimum_width);
  *preferred_height = PreferredDimension(p->resize_height, height, natural_height,
                                         p->maximum_height, p->minimum_height);
  return *preferred_width != width || *preferred_height != height;
}

AaaAnswer AaaQueryAnswer(const AaaGeometry *intended, int natural_width, int natural_height,
                         int width, int height, AaaGeometry *reply) {
  // The natural size may be 0, for instance with an empty layout, so it is raised to a size a
  // window can have before it is compared or offered.
  int nw = AaaClampDimension(natural_width);
  int nh = AaaClampDimension(natural_height);
  AaaAnswer answer = AaaYes;
  reply->has_width = reply->has_height = reply->has_border = false;
  reply->width = nw;
  reply->height = nh;
  reply->border = 0;
  if (!intended) {
    if (nw != width) {
      reply->has_width = true;
      answer = AaaAlmost;
    }
    if (nh != height) {
      reply->has_height = true;
      answer = AaaAlmost;
    }
    return answer;
  }
  // Only a proposal below the natural size is objected to, as extra room can be spread by the
  // layout. With natural width 200 and current width 150, a proposal of 120 is answered with
  // Almost and 200. If the current width is already 200, the answer is No.
  if (intended->has_width && intended->width < nw) {
    if (nw == width) {
      answer = AaaNo;
    } else {
      answer = AaaAlmost;
      reply->has_width = true;
    }
  }
  // A No from either dimension stands: the height may turn Almost into No, but never the reverse.
  // The reply can then still have its width flagged, so the answer has to be looked at first.
  if (intended->has_height && intended->height < nh) {
    if (nh == height) {
      answer = AaaNo;
    } else if (answer != AaaNo) {
      answer = AaaAlmost;
      reply->has_height = true;
    }
  }
  return answer;
}

void AaaDesiredSize(AaaChildSize *child, int width, int height, int border) {
  // The border is remembered so that AaaChildRequest can later take its share out of the natural
  // size.
  child->border = border;
  child->natural[0] = child->forced[0] ? child->forced[0] : AaaSaturate((long long)width + 2LL * border);
  child->natural[1] = child->forced[1] ? child->forced[1] : AaaSaturate((long long)height + 2LL * border);
}

bool AaaChildRequest(AaaChildSize *child, const AaaGeometry *request, int width, int height,
                     int border) {
  bool changed = false;
  // The border goes first because the width and height steps below add the new one. Changing it
  // from 2 to 5 turns a natural 84 into 84 - 4 + 10 = 90.
  if (request->has_border && request->border != border) {
    int old = child->border;
    child->border = request->border;
    for (int d = 0; d < 2; d++)
      child->natural[d] =
          child->forced[d]
              ? child->forced[d]
              : AaaSaturate((long long)child->natural[d] - 2LL * old + 2LL * request->border);
    // This counts as a change even when both sizes are forced, since the inner size still depends
    // on the border.
    changed = true;
  }
  if (request->has_width && request->width != width) {
    // The requested width is an inner one, so both borders are added. A forced width stays in
    // place, yet the request is still reported as a change.
    child->natural[0] = child->forced[0] ? child->forced[0]
                                         : AaaSaturate((long long)request->width + 2LL * child->border);
    changed = true;
  }
  if (request->has_height && request->height != height) {
    child->natural[1] = child->forced[1] ? child->forced[1]
                                         : AaaSaturate((long long)request->height + 2LL * child->border);
    changed = true;
  }
  return changed;
}
