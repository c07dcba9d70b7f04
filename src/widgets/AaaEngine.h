/*
 * AaaEngine.h: the layout computation of the Aaa widget, kept apart from
 * the toolkit.
 *
 * A layout pass has three steps over a tree made by the layout language
 * (Aaa_intern.h): natural sizes bottom-up (ComputeNaturalSizes), the
 * distribution of the size given to the root over its items by stretch
 * and shrink of any order (ComputeSizes), and placement (SetSizes).  The
 * engine reaches the children only through an AaaHost, so every rule can
 * be exercised without a display; the Aaa widget supplies a host that
 * looks children up by name and reads their constraint records.
 *
 * Sizes and positions are pixels.  Sizes handed to AaaHost::configure are
 * already limited to 1..32767 and positions to the 16-bit range, as the X
 * protocol needs.
 */
#ifndef ZQ_WIDGETS_AAAENGINE_H
#define ZQ_WIDGETS_AAAENGINE_H

#include "widgets/Aaa_intern.h"

/* What the engine needs from the widget whose children it arranges. */
class AaaHost {
 public:
  virtual ~AaaHost() {}
  /* The child called `name`, or null when there is none. */
  virtual Widget child(XrmQuark name) = 0;
  /* The child's natural outer width and height, borders included. */
  virtual void natural(Widget child, int size[2]) = 0;
  /* The border width the natural size was computed with. */
  virtual int borderWidth(Widget child) = 0;
  /* Gives the child its place: outer position, inner size, border. */
  virtual void configure(Widget child, int x, int y, int width, int height,
                         int border) = 0;
  /* A fatal layout error (undefined variable); may return, in which case
   * the computation goes on with the value 0. */
  virtual void fatal(const char *message) = 0;
};

/*
 * Evaluate: value of `expr` on behalf of `node` (where variables are
 * looked up), `natural` being what a postfix percentage refers to.
 * Division by zero gives 0.  A variable that is not defined calls
 * host->fatal with "Aaa Widget: Variable '%s' is undefined.\n"; one whose
 * definition refers back to itself is reported once on standard error and
 * counts as 0.
 */
double Evaluate(AaaHost *host, BoxPtr node, ExprPtr expr, double natural);

/*
 * ComputeNaturalSizes: natural sizes and summed glue of `node` and
 * everything below it; `dir` is the direction of the enclosing composite
 * (horizontal for the root).  Also looks up every widget reference again.
 */
void ComputeNaturalSizes(AaaHost *host, BoxPtr node, LayoutDirection dir);

/*
 * ComputeSizes: distributes the size already stored in a composite over
 * its items, recursively.  Needs ComputeNaturalSizes first.
 */
void ComputeSizes(BoxPtr box);

/*
 * SetSizes: places `node` at x, y and everything in it; widget references
 * with a child are configured through the host.  A child left with no room
 * gets 1 by 1 just outside the top-left corner.
 */
void SetSizes(AaaHost *host, BoxPtr node, int x, int y);

/*
 * AaaFittingWidth: the smallest width of the root, at the given height,
 * at which `child` is laid out at least as wide as its natural width; 0
 * when the child is not in the layout or no width up to 32767 fits it.
 * Needs ComputeNaturalSizes first; leaves the sizes of the tree changed
 * (the next pass computes them again).
 */
int AaaFittingWidth(BoxPtr root, Widget child, int height);

/* Conversions used throughout: double to int truncating toward zero and
 * saturating (NaN gives 0); 64-bit to int saturating. */
int AaaToInt(double v);
int AaaSaturate(long long v);
/* A size or position as the X protocol can carry it. */
int AaaClampDimension(long long v); /* 1..32767 */
int AaaClampPosition(long long v);  /* -32768..32767 */

/* The widget's limits on the size it asks its parent for; 0 means none. */
struct AaaSizePolicy {
  bool resize_width;
  bool resize_height;
  int maximum_width;
  int maximum_height;
  int minimum_width;
  int minimum_height;
};

/* Widens non-zero limits so that they include the current size. */
void AaaWidenLimits(AaaSizePolicy *policy, int width, int height);

/*
 * AaaPreferredSize: the size to ask the parent for, given the current
 * and the natural size.  Returns false when no request should be made
 * (resizing not allowed, or the preferred size is the current one).
 */
bool AaaPreferredSize(const AaaSizePolicy *policy, int width, int height,
                      int natural_width, int natural_height,
                      int *preferred_width, int *preferred_height);

/* Answers of the geometry negotiations, as the toolkit's XtGeometry*. */
enum AaaAnswer { AaaYes, AaaNo, AaaAlmost, AaaDone };

/* A geometry proposal or reply: only the fields flagged are meaningful. */
struct AaaGeometry {
  bool has_width;
  bool has_height;
  bool has_border;
  int width;
  int height;
  int border;
};

/*
 * AaaQueryAnswer: the answer to a parent asking for the preferred size
 * (`intended` null: no proposal), with the natural and current sizes;
 * fills `reply`.
 */
AaaAnswer AaaQueryAnswer(const AaaGeometry *intended, int natural_width,
                         int natural_height, int width, int height,
                         AaaGeometry *reply);

/* What the widget keeps about a child's natural size. */
struct AaaChildSize {
  int natural[2];
  int border;
  int forced[2]; /* forcedWidth, forcedHeight; 0: none */
};

/* AaaDesiredSize: natural size from the child's preferred geometry. */
void AaaDesiredSize(AaaChildSize *child, int width, int height, int border);

/*
 * AaaChildRequest: takes a child's geometry request (width, height,
 * border width against the child's current ones) into its natural size.
 * Returns whether anything the layout depends on changed.
 */
bool AaaChildRequest(AaaChildSize *child, const AaaGeometry *request, int width,
                     int height, int border);

#endif
