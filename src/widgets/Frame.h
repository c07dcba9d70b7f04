/*
 * Frame.h: a container that draws a three-dimensional border around its
 * one child, with some space between border and child.
 *
 * Resources (besides those of Composite):
 *
 * Name                 Class              RepType     Default Value
 * ----                 -----              -------     -------------
 * hSpace               HSpace             Dimension   4
 * vSpace               VSpace             Dimension   4
 * shadowWidth          ShadowWidth        Dimension   2
 * frameType            FrameType          FrameType   chiseled
 * topShadowPixel       TopShadowPixel     Pixel       XtDefaultForeground
 * bottomShadowPixel    BottomShadowPixel  Pixel       XtDefaultForeground
 * resize               Boolean            Boolean     True
 *
 * hSpace and vSpace are the gaps left/right and above/below the child;
 * when the frame is too small for them, the spacing and then the shadow
 * are given up first so that the child keeps at least 4 by 4 pixels.
 * With resize True the frame asks its parent for the child's size plus
 * shadow and spacing whenever the child's preferred size changes.  On a
 * monochrome screen frames draw no shadow.
 *
 * The FrameType representation ("raised", "sunken", "chiseled",
 * "ledged", "massiveRaised", any case) is also used by the buttons and
 * the page list; FrameDrawFrame draws any of these borders.
 */
#ifndef ZQ_WIDGETS_FRAME_H
#define ZQ_WIDGETS_FRAME_H

#include "widgets/xaw.h"

#ifndef XtNhSpace
#define XtNhSpace "hSpace"
#endif
#ifndef XtCHSpace
#define XtCHSpace "HSpace"
#endif
#ifndef XtNvSpace
#define XtNvSpace "vSpace"
#endif
#ifndef XtCVSpace
#define XtCVSpace "VSpace"
#endif
#ifndef XtNshadowWidth
#define XtNshadowWidth "shadowWidth"
#endif
#ifndef XtCShadowWidth
#define XtCShadowWidth "ShadowWidth"
#endif
#ifndef XtNtopShadowPixel
#define XtNtopShadowPixel "topShadowPixel"
#endif
#ifndef XtCTopShadowPixel
#define XtCTopShadowPixel "TopShadowPixel"
#endif
#ifndef XtNbottomShadowPixel
#define XtNbottomShadowPixel "bottomShadowPixel"
#endif
#ifndef XtCBottomShadowPixel
#define XtCBottomShadowPixel "BottomShadowPixel"
#endif
#define XtNframeType "frameType"
#define XtCFrameType "FrameType"
#define XtRFrameType "FrameType"

/* Border styles; the values are part of the resource files' vocabulary. */
typedef enum {
  XawRAISED = 0,
  XawSUNKEN = 1,
  XawCHISELED = 2,
  XawLEDGED = 3,
  XawFrameMassiveRaised = 4
} XawFrameType;

typedef struct _FrameClassRec *FrameWidgetClass;
typedef struct _FrameRec *FrameWidget;

extern WidgetClass frameWidgetClass;

/*
 * FrameDrawFrame: draws a border of `thickness` pixels just inside the
 * rectangle x, y, w, h of w's window, light and dark being the GCs of
 * the lit and the shaded sides.  Draws nothing (with a toolkit warning)
 * when a GC is null or the widget is not realized.
 */
void FrameDrawFrame(Widget w, int x, int y, int width, int height,
                    XawFrameType type, int thickness, GC light, GC dark);

/*
 * FrameConvertStringToFrameType: the String to FrameType converter.
 * Unknown words give raised after a conversion warning.  Registered by
 * the Frame and Button classes; exposed for classes of other modules.
 */
Boolean FrameConvertStringToFrameType(Display *dpy, XrmValuePtr args,
                                      Cardinal *num_args, XrmValuePtr from,
                                      XrmValuePtr to, XtPointer *data) noexcept;

/* Registers the converter (no caching); safe to call more than once. */
void FrameRegisterFrameTypeConverter();

/*
 * Frame border geometry, without a display.
 *
 * FrameBorderPolygon is one filled six-point polygon of a border, in
 * window coordinates, and whether it takes the light (else dark) GC.
 * FramePolygons writes the polygons FrameDrawFrame fills for the given
 * rectangle, style and thickness into out (room for 4) and returns
 * their number; sub-borders of thickness 0 or less contribute none.
 */
struct FrameBorderPolygon {
  XPoint points[6];
  bool light;
};
int FramePolygons(int x, int y, int width, int height, XawFrameType type,
                  int thickness, FrameBorderPolygon out[4]);

/*
 * Placing the child.  FrameChildLayout computes, for a frame of the
 * given size with natural spacing hs, vs, shadow sw and child border bw,
 * the spacing and shadow actually used and the child's geometry.
 */
struct FrameChildGeometry {
  int h_space, v_space, shadow_width;  // in use after the reductions
  int x, y, width, height;             // the child's (x, y of its border)
};
FrameChildGeometry FrameChildLayout(int width, int height, int hs, int vs,
                                    int sw, int bw);

#endif
