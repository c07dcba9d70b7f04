/*
 * class_resources.cc: the built-in resource set and the two built-in styles.
 *
 * Generated once from the tables of the user interface and then kept by
 * hand; every line is one resource in the resource file syntax, with the
 * line breaks of list values written as "\\n".  The page view's key and
 * pointer bindings and every window's layout live here too, so that a
 * user's file can replace any of them.
 */
#include "settings/class_resources.h"

#include "base/config.h"
#include "document/doc_input.h"

/* Core fonts by size in tenths of a point; the font set covers the
   character sets of the localised labels, most specific first. */
#define HELVETICA_MEDIUM(size) "-*-Helvetica-Medium-R-Normal--*-" #size "-*-*-P-*-ISO8859-1"
// The size is turned into text by the # operator, which does not expand macros, so the argument
// has to be a literal number. HELVETICA_BOLD(120) yields a pattern with 120 in the point size
// field, that is 12 points; the pixel size and both resolutions stay open, so the server may
// choose a font made for its screen. The result is a plain string literal that joins the resource
// name before it. Buttons of the popups, the file selection's four buttons and some message texts
// use it to stand out from the medium weight.
#define HELVETICA_BOLD(size) "-*-Helvetica-Bold-R-Normal--*-" #size "-*-*-P-*-ISO8859-1"
// The M in the spacing field asks for a monospaced font, where the Helvetica patterns ask for P,
// proportional. The information window's text and the labels of the version popup use it, so that
// characters in their lines stay in columns. The size is fixed at 10 points, as both users want
// the same one.
#define COURIER_100 "-*-Courier-Medium-R-Normal--*-100-*-*-M-*-ISO8859-1"
// One value made of several patterns, separated by the commas inside the quotes. These commas are
// part of the resource, unlike those that end an array element, and losing one would fuse two
// patterns into a name that matches nothing useful. The numbers 13, 14 and 16 stand in the pixel
// size field, whereas the core font macros above fill in the point size. The closing \"*\" accepts
// whatever font is there, for character sets that the named patterns do not cover. Every fontSet
// line below uses this one list, so a change here reaches them all.
#define FONTSET \
    "-misc-fixed-medium-r-normal-ja-13-*-*-*-c-*-iso10646-1," \
    "-misc-fixed-medium-r-normal--14-*-*-*-c-*-iso10646-1," \
    "-*-helvetica-medium-r-normal--14-*-*-*-p-*-iso8859-1," \
    "-*-fixed-medium-r-normal--16-*-*-*-c-*-jisx0208.1983-0," \
    "-*-*-medium-r-normal--16-*-*-*-*-*-*-*," \
    "*"

// Elements are separated by the commas after the literals; forgetting one silently joins two
// resources into a single string. The null pointer at the end marks the end of the list, so new
// entries go before it. Layout literals end in a blank because joining them adds no separator.
// Within a translation table, specific lines must precede general ones: "~s ~c <Key>s" saves the
// marked pages, and the plain "<Key>s" after it catches the remaining modifier states; in reverse
// order the general line would take both. Between resources, the more specific name wins, not the
// position in this array.
const char *const class_resources[] = {
    /* Settings, file selection defaults and the lists. */
    "ZQ.pageMedia: Automatic",
    "ZQ.orientation: Automatic",
    "ZQ.fallbackOrientation: Portrait",
    "ZQ.swapLandscape: False",
    "ZQ.autoCenter: True",
    "ZQ.antialias: True",
    "ZQ.respectDSC: True",
    "ZQ.ignoreEOF: True",
    "ZQ.confirmPrint: True",
    "ZQ.reverseScrolling: False",
    "ZQ.scrollingEyeGuide: True",
    "ZQ.autoResize: True",
    "ZQ.maximumWidth: screen-20",
    "ZQ.maximumHeight: screen-44",
    "ZQ.minimumWidth: 400",
    "ZQ.minimumHeight: 430",
    "ZQ.confirmQuit: 1",
    "ZQ.watchFile: False",
    "ZQ.watchFileFrequency: 1000",
    "ZQ.titleStyle: 1",
    "ZQ.rememberPage: True",
    "ZQ.drawAhead: True",
    "ZQ.miscMenuEntries: redisplay\\n"
        "# update\\n"
        "stop\\n"
        "line\\n"
        "toggle_current\\n"
        "toggle_even\\n"
        "toggle_odd\\n"
        "unmark\\n"
        "line\\n"
        "print_all\\n"
        "print_marked\\n"
        "save_all\\n"
        "save_marked",
    "ZQ.scale: 0",
    "ZQ.scaleBase: 1",
    "ZQ.scales: Natural size, 1.000, screen\\n"
        "Pixel based, 1.000, pixel\\n"
        "Arbitrary magnification, -2\\n"
        "Fit height to window, -3\\n"
        "Fit width to window, -1\\n"
        "Fit to window, 0.000\\n"
        "0.100, 0.100\\n"
        "0.125, 0.125\\n"
        "0.250, 0.250\\n"
        "0.500, 0.500\\n"
        "0.707, 0.707\\n"
        "1.000, 1.000\\n"
        "1.414, 1.414\\n"
        "2.000, 2.000\\n"
        "4.000, 4.000\\n"
        "8.000, 8.000\\n"
        "10.00, 10.00",
    "ZQ.medias: Letter, 612 792\\n"
        "Legal, 612 1008\\n"
        "Statement, 396 612\\n"
        "Tabloid, 792 1224\\n"
        "Ledger, 1224 792\\n"
        "Folio, 612 936\\n"
        "Quarto, 610 780\\n"
        "10x14, 720 1008\\n"
        "Executive, 540 720\\n"
        "A3, 842 1191\\n"
        "A4, 595 842\\n"
        "A5, 420 595\\n"
        "B4, 729 1032\\n"
        "B5, 516 729\\n"
        "# LetterSmall, 612 792\\n"
        "# 7x9, 504 648\\n"
        "# 9x11, 648 792\\n"
        "# 9x12, 648 864\\n"
        "# 10x13, 720 936\\n"
        "# A0, 2384 3370\\n"
        "# A1, 1684 2384\\n"
        "# A2, 1191 1684\\n"
        "# A4Small, 595 842\\n"
        "# A6, 297 420\\n"
        "# A7, 210 297\\n"
        "# A8, 148 210\\n"
        "# A9, 105 148\\n"
        "# A10, 73 105\\n"
        "# B0, 2920 4127\\n"
        "# B1, 2064 2920\\n"
        "# B2, 1460 2064\\n"
        "# B3, 1032 1460\\n"
        "# B6, 363 516\\n"
        "# B7, 258 363\\n"
        "# B8, 181 258\\n"
        "# B9, 127 181\\n"
        "# B10, 91 127\\n"
        "# ISOB0, 2835 4008\\n"
        "# ISOB1, 2004 2835\\n"
        "# ISOB2, 1417 2004\\n"
        "# ISOB3, 1001 1417\\n"
        "# ISOB4, 709 1001\\n"
        "# ISOB5, 499 709\\n"
        "# ISOB6, 354 499\\n"
        "# ISOB7, 249 354\\n"
        "# ISOB8, 176 249\\n"
        "# ISOB9, 125 176\\n"
        "# ISOB10, 88 125\\n"
        "# C0, 2599 3676\\n"
        "# C1, 1837 2599\\n"
        "# C2, 1298 1837\\n"
        "# C3, 918 1296\\n"
        "# C4, 649 918\\n"
        "# C5, 459 649\\n"
        "# C6, 323 459\\n"
        "# C7, 230 323\\n"
        "# DL, 312 624",
    "ZQ.magMenu: 2, 2\\n"
        "4, 4\\n"
        "8, 8\\n"
        "16, 16\\n"
        "32, 32\\n"
        "64, 64",
    "ZQ*Quarnet.background: white",
    "ZQ*Quarnet.foreground: black",
    "ZQ.gsInterpreter: " ZQ_INTERPRETER,
    "ZQ.gsCmdScanPDF: " DOC_PDF_SCAN_COMMAND,
    "ZQ.gsCmdConvPDF: gs -dNOPAUSE -dQUIET -dBATCH -sDEVICE=ps2write -sOutputFile=%s -f %s -c save pop quit",
    "ZQ.gsX11Device: -sDEVICE=x11",
    "ZQ.gsX11AlphaDevice: -sDEVICE=x11 -dTextAlphaBits=4 -dGraphicsAlphaBits=2 -dMaxBitmap=10000000 -dNOPLATFONTS",
    "ZQ.gsSafeDir: True",
    "ZQ.gsSafer: True",
    "ZQ.gsQuiet: True",
    "ZQ.infoVerbose: Warnings",
    "ZQ.xinerama: Auto",
    "ZQ.gsArguments: -dFIXEDMEDIA",
    "ZQ.uncompressCommand: gzip -d -c %s > %s",
    "ZQ.printCommand: lpr",
    "ZQ.scratchDir: /tmp/",
    "ZQ.defaultSaveDir: ~/",
    "ZQ.fallbackPageMedia: A4",
    "ZQ.useBackingPixmap: True",
    "ZQ*dirs: Home\\n"
        "Tmp\\n"
        "/usr/doc\\n"
        "/usr/local/doc",
    "ZQ*filter: no .*",
    "ZQ*filters: None\\n"
        "*.*ps* *.pdf*  no  .*\\n"
        "*.*ps*   no  .*\\n"
        "*.pdf*  no  .*\\n"
        "no  .*",
    /* Font sets, used when the labels come from a localised set. */
    "ZQ*fontSet: " FONTSET,
    "ZQ*SmeBSB.fontSet: " FONTSET,
    "ZQ*Button.fontSet: " FONTSET,
    "ZQ.?.processButton.fontSet: " FONTSET,
    "ZQ.?.Label*fontSet: " FONTSET,
    "ZQ.?.Button*fontSet: " FONTSET,
    "ZQ.?.locator*fontSet: " FONTSET,
    "ZQ.?.dateButton*fontSet: " FONTSET,
    "ZQ.?.titleButton*fontSet: " FONTSET,
    "ZQ*optionzqPopup*infoVerboseButton.fontSet: " FONTSET,
    "ZQ.?.infoVerboseButton*fontSet: " FONTSET,
    "ZQ.?.prevPage*fontSet: " FONTSET,
    "ZQ.?.nextPage*fontSet: " FONTSET,
    "ZQ*newtoc.fontSet: " FONTSET,
    "ZQ*fileSel*fontSet: " FONTSET,
    "ZQ*fileSel*button1.fontSet: " FONTSET,
    "ZQ*fileSel*button2.fontSet: " FONTSET,
    "ZQ*fileSel*button3.fontSet: " FONTSET,
    "ZQ*fileSel*button4.fontSet: " FONTSET,
    "ZQ*fileSel*pathtext*fontSet: " FONTSET,
    "ZQ*optionsetupPopup*Label*fontSet: " FONTSET,
    "ZQ*optionsetupPopup*confirmButton.fontSet: " FONTSET,
    "ZQ*optionsetupPopup*Switch*fontSet: " FONTSET,
    "ZQ*optionsetupPopup*fontSet: " FONTSET,
    "ZQ*optionsetupPopup*Button.fontSet: " FONTSET,
    "ZQ*optionzqPopup*Label*fontSet: " FONTSET,
    "ZQ*optionzqPopup*Switch*fontSet: " FONTSET,
    "ZQ*optionzqPopup*fontSet: " FONTSET,
    "ZQ*optionzqPopup*Button.fontSet: " FONTSET,
    "ZQ*optionfsPopup*Label*fontSet: " FONTSET,
    "ZQ*optionfsPopup*Switch*fontSet: " FONTSET,
    "ZQ*optionfsPopup*fontSet: " FONTSET,
    "ZQ*optionfsPopup*Button.fontSet: " FONTSET,
    "ZQ*optiongsPopup*Label*fontSet: " FONTSET,
    "ZQ*optiongsPopup*Switch*fontSet: " FONTSET,
    "ZQ*optiongsPopup*fontSet: " FONTSET,
    "ZQ*optiongsPopup*Button.fontSet: " FONTSET,
    "ZQ*dialogPopup*fontSet: " FONTSET,
    "ZQ*dialogPopup*Button.fontSet: " FONTSET,
    "ZQ*dialogPopup*message*fontSet: " FONTSET,
    "ZQ*notePopup*Button.fontSet: " FONTSET,
    "ZQ*notePopup*message*fontSet: " FONTSET,
    "ZQ*confirmPopup*fontSet: " FONTSET,
    "ZQ*confirmPopup*Button.fontSet: " FONTSET,
    "ZQ*versionPopup*Label*fontSet: " FONTSET,
    "ZQ*versionPopup*versionTexta*fontSet: " FONTSET,
    "ZQ*versionPopup*versionTextb*fontSet: " FONTSET,
    "ZQ*infoPopup*Text*fontSet: " FONTSET,
    /* Core fonts. */
    "ZQ*font: " HELVETICA_MEDIUM(140),
    "ZQ*SmeBSB.font: " HELVETICA_MEDIUM(120),
    "ZQ*Button.font: " HELVETICA_MEDIUM(140),
    "ZQ.?.processButton.font: " HELVETICA_MEDIUM(120),
    "ZQ.?.Label*font: " HELVETICA_MEDIUM(100),
    "ZQ.?.Button*font: " HELVETICA_MEDIUM(100),
    "ZQ.?.locator*font: " HELVETICA_MEDIUM(100),
    "ZQ.?.dateButton*font: " HELVETICA_MEDIUM(120),
    "ZQ.?.titleButton*font: " HELVETICA_MEDIUM(120),
    "ZQ*optionzqPopup*infoVerboseButton.font: " HELVETICA_MEDIUM(100),
    "ZQ.?.infoVerboseButton*font: " HELVETICA_MEDIUM(100),
    "ZQ.?.prevPage*font: " HELVETICA_MEDIUM(140),
    "ZQ.?.nextPage*font: " HELVETICA_MEDIUM(140),
    "ZQ*newtoc.font: " HELVETICA_MEDIUM(120),
    "ZQ*fileSel*font: " HELVETICA_MEDIUM(120),
    "ZQ*fileSel*button1.font: " HELVETICA_BOLD(120),
    "ZQ*fileSel*button2.font: " HELVETICA_BOLD(120),
    "ZQ*fileSel*button3.font: " HELVETICA_BOLD(120),
    "ZQ*fileSel*button4.font: " HELVETICA_BOLD(120),
    "ZQ*fileSel*pathtext*font: " HELVETICA_MEDIUM(140),
    "ZQ*optionsetupPopup*Label*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionsetupPopup*confirmButton.font: " HELVETICA_MEDIUM(100),
    "ZQ*optionsetupPopup*Switch*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionsetupPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*optionsetupPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*optionzqPopup*Label*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionzqPopup*Switch*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionzqPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*optionzqPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*optionfsPopup*Label*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionfsPopup*Switch*font: " HELVETICA_MEDIUM(100),
    "ZQ*optionfsPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*optionfsPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*optiongsPopup*Label*font: " HELVETICA_MEDIUM(100),
    "ZQ*optiongsPopup*Switch*font: " HELVETICA_MEDIUM(100),
    "ZQ*optiongsPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*optiongsPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*dialogPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*dialogPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*dialogPopup*message*font: " HELVETICA_BOLD(120),
    "ZQ*notePopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*notePopup*message*font: " HELVETICA_MEDIUM(120),
    "ZQ*confirmPopup*font: " HELVETICA_MEDIUM(120),
    "ZQ*confirmPopup*Button.font: " HELVETICA_BOLD(120),
    "ZQ*versionPopup*Label*font: " COURIER_100,
    "ZQ*versionPopup*versionTexta*font: " HELVETICA_BOLD(180),
    "ZQ*versionPopup*versionTextb*font: " HELVETICA_BOLD(120),
    "ZQ*infoPopup*Text*font: " COURIER_100,
    /* General look. */
    "ZQ*highlightThickness: 0",
    "ZQ*ShapeStyle: Rectangle",
    "ZQ*beNiceToColormap: False",
    "ZQ*input: True",
    "ZQ*initialResourcesPersistent: False",
    "ZQ.version: zq 3.6.7.90",
    /* Colours. */
    "ZQ*background: gray71",
    "ZQ*foreground: black",
    "ZQ*Text*background: #D3B5B5",
    "ZQ*SimpleMenu*background: AntiqueWhite3",
    "ZQ*locator*background: gray71",
    "ZQ*panner*foreground: gray78",
    "ZQ*Label.background: AntiqueWhite3",
    "ZQ*fileSel*Frame*background: gray71",
    "ZQ*fileSel*Frame*Text*background: #D3B5B5",
    "ZQ*optionzqPopup*Toggle*foreground: black",
    "ZQ*optiongsPopup*Toggle*foreground: black",
    "ZQ*optionsetupPopup*Toggle*foreground: black",
    "ZQ*infoPopup*Scrollbar.background: gray78",
    "ZQ*notePopup*message.background: gray71",
    "ZQ*confirmPopup*message3.background: gray71",
    "ZQ*confirmPopup*message1.background: gray71",
    "ZQ*Button.background: AntiqueWhite3",
    "ZQ*Button.highlightedBackground: AntiqueWhite2",
    "ZQ*Button.setBackground: AntiqueWhite4",
    "ZQ*Switch.background: AntiqueWhite3",
    "ZQ*Switch.highlightedBackground: AntiqueWhite2",
    "ZQ*Switch.setBackground: AntiqueWhite4",
    "ZQ.?.Button.highlightedBackground: AntiqueWhite2",
    "ZQ.?.Button.background: AntiqueWhite3",
    "ZQ.?.Button.setBackground: AntiqueWhite4",
    "ZQ*MButton*setBackground: AntiqueWhite4",
    "ZQ*MButton*background: AntiqueWhite3",
    "ZQ*Scrollbar.background: gray78",
    "ZQ*Scrollbar.pointerColor: black",
    "ZQ*Scrollbar.pointerColorBackground: white",
    "ZQ*Scrollbar.scrollbarBackground: gray71",
    "ZQ*Scrollbar.foreground: gray78",
    "ZQ*optionsetupPopup*Text*Scrollbar.background: gray78",
    "ZQ*optionfsPopup*Text*Scrollbar.background: gray78",
    "ZQ*optionfsPopup*Label.background: gray71",
    "ZQ*optiongsPopup*Label.background: gray71",
    "ZQ*optionzqPopup*Label.background: gray71",
    "ZQ*optionsetupPopup*Label.background: gray71",
    "ZQ*newtocFrame*background: gray78",
    "ZQ*newtocScroll.background: gray78",
    "ZQ*Vlist.markBackground: red",
    "ZQ*Vlist.selectedBackground: #D3B5B5",
    "ZQ*Vlist.highlightedBackground: gray65",
    /* Shadows, frames and borders. */
    "ZQ*shadowWidth: 2",
    "ZQ*Label.shadowWidth: 1",
    "ZQ*Label*topShadowContrast: 20",
    "ZQ*Label*bottomShadowContrast: 40",
    "ZQ*Scrollbar.TopShadowPixel: gray85",
    "ZQ*Scrollbar.BottomShadowPixel: gray40",
    "ZQ*newtoc.shadowWidth: 0",
    "ZQ*newtocScroll.bottomShadowPixel: gray40",
    "ZQ*optionfsPopup*Label.shadowWidth: 0",
    "ZQ*optiongsPopup*Label.shadowWidth: 0",
    "ZQ*optionzqPopup*Label.shadowWidth: 0",
    "ZQ*optionsetupPopup*Label.shadowWidth: 0",
    "ZQ*confirmPopup*message1.shadowWidth: 0",
    "ZQ*Frame.frameType: sunken",
    "ZQ*Frame.topShadowPixel: gray85",
    "ZQ*Frame.bottomShadowPixel: gray40",
    "ZQ*Frame.hSpace: 0",
    "ZQ*Frame.vSpace: 0",
    "ZQ*MButton*unsetFrameStyle: raised",
    "ZQ.?.Button.unsetFrameStyle: raised",
    "ZQ.?.Button.highlightedFrameStyle: raised",
    "ZQ*rescan.unsetFrameStyle: raised",
    "ZQ*filter.unsetFrameStyle: raised",
    "ZQ*borderWidth: 0",
    "ZQ*processButton.borderWidth: 0",
    "ZQ*page.borderWidth: 1",
    "ZQ*SimpleMenu.borderWidth: 1",
    "ZQ*infoPopup*Text.borderWidth: 0",
    "ZQ*viewFrame.topShadowPixel: gray85",
    "ZQ*viewFrame.hSpace: 0",
    "ZQ*viewFrame.vSpace: 0",
    "ZQ*page.borderColor: gray65",
    "ZQ*viewClip.borderWidth: 0",
    "ZQ*viewClip.borderColor: gray65",
    /* Sizes and window titles. */
    "ZQ*Scrollbar.thickness: 17",
    "ZQ*Scrollbar.thumb: None",
    "ZQ*magMenu*VertSpace: 25",
    "ZQ*magMenu*leftMargin: 12",
    "ZQ*magMenu*rightMargin: 12",
    "ZQ*magMenu*justify: center",
    "ZQ*fileSel.filterframe.background: gray71",
    "ZQ*fileSel.filterframe.hSpace: 2",
    "ZQ*fileSel.filterframe*Text*Margin: 2",
    "ZQ*fileSel.pathframe.background: gray71",
    "ZQ*fileSel.pathframe.hSpace: 2",
    "ZQ*fileSel.pathframe*Text*Margin: 2",
    "ZQ*fileSel*Vlist.selectedBackground: #D3B5B5",
    "ZQ*fileSel*Vlist.selectedGeometry: 2 0 -2 1",
    "ZQ*fileSel*Vlist.highlightedGeometry: 2 0 -2 1",
    "ZQ*fileSel*topframe.forcedWidth: 150",
    "ZQ*fileSel*subframe.forcedWidth: 150",
    "ZQ*fileSel*Scrollbar.showArrows: False",
    "ZQ*fileSel*Scrollbar.thumbTopIndent: 0",
    "ZQ*fileSel*Scrollbar.width: 14",
    "ZQ*fileSel*Scrollbar.shadowWidth: 2",
    "ZQ*fileSel*Scrollbar.background: gray78",
    "ZQ*fileSel*Scrollbar.foreground: gray71",
    "ZQ*fileSel.minimumWidth: 400",
    "ZQ*fileSel.height: 350",
    "ZQ*fileSelPopup.minWidth: 350",
    "ZQ*fileSelPopup.minHeight: 200",
    "ZQ*fileSel.highlightPixel: AntiqueWhite2",
    "ZQ*zoomPopup.title: Zoom",
    "ZQ*zoomControl.maximumWidth: 600",
    "ZQ*zoomControl.maximumHeight: 600",
    "ZQ*versionPopup*Label.internalHeight: 0",
    "ZQ*versionPopup*Label.internalWidth: 0",
    "ZQ*infoPopup.title: Ghostscript Messages",
    "ZQ*infoPopup.geometry: +50+50",
    "ZQ*dialogPopup.title: Dialog",
    "ZQ*dialogPopup*message.internalHeight: 2",
    "ZQ*dialogPopup*message.internalWidth: 2",
    "ZQ*dialogPopup*defaultDistance: 0",
    "ZQ*notePopup.title: Message",
    "ZQ*notePopup*message.internalHeight: 6",
    "ZQ*notePopup*message.internalWidth: 6",
    "ZQ*confirmPopup.title: Confirm",
    "ZQ*confirmPopup*Label.internalHeight: 2",
    "ZQ*confirmPopup*Label.internalWidth: 2",
    "ZQ*optionfsPopup.title: File Selection Options",
    "ZQ*optionfsPopup*defaultDistance: 0",
    "ZQ*optionfsPopup*Text*leftMargin: 4",
    "ZQ*optionfsPopup*filters.Margin: 4",
    "ZQ*optionfsPopup*dirs.Margin: 4",
    "ZQ*optionfsPopup*filters.height: 120",
    "ZQ*optionfsPopup*dirs.height: 120",
    "ZQ*optiongsPopup.title: Ghostscript Options",
    "ZQ*optiongsPopup*defaultDistance: 0",
    "ZQ*optiongsPopup*Text*Margin: 4",
    "ZQ*optionzqPopup.title: zq Options",
    "ZQ*optionsetupPopup.title: Setup Options",
    "ZQ*optionsetupPopup*defaultDistance: 0",
    "ZQ*optionsetupPopup*Text*leftMargin: 4",
    "ZQ*optionsetupPopup*scales.Margin: 4",
    "ZQ*optionsetupPopup*scalesFrame.forcedWidth: 230",
    "ZQ*optionsetupPopup*mediasFrame.forcedWidth: 240",
    "ZQ*optionsetupPopup*mediasFrame.forcedHeight: 400",
    "ZQ*fileSelPopup.title: Open File",
    "ZQ*pannerFrame.frameType: sunken",
    "ZQ*pannerFrame.hSpace: 0",
    "ZQ*pannerFrame.vSpace: 0",
    "ZQ*panner.background: gray65",
    "ZQ*pannerFrame.shadowWidth: 1",
    "ZQ*pannerFrame.topShadowPixel: gray85",
    "ZQ*pannerFrame.bottomShadowPixel: gray40",
    "ZQ*panner.width: 50",
    "ZQ*panner.height: 50",
    "ZQ*slider.background: gray78",
    "ZQ*slider.shadowWidth: 1",
    "ZQ*slider.topShadowPixel: gray85",
    "ZQ*slider.bottomShadowPixel: gray40",
    "ZQ*stateButton*menu*leftMargin: 20",
    "ZQ*orientationButton*menu*leftMargin: 20",
    "ZQ*pagemediaButton*menu*leftMargin: 20",
    "ZQ*scaleButton*menu*leftMargin: 20",
    "ZQ.control.prevPage*internalHeight: 0",
    "ZQ.control.nextPage*internalHeight: 0",
    "ZQ*locator*internalHeight: 2",
    "ZQ.control.Button*internalWidth: 2",
    /* Labels. */
    "ZQ*presentation.Label: Presentation Mode",
    "ZQ*savepos.Label: Savepos",
    "ZQ*cancel.Label: Cancel",
    "ZQ*dismiss.Label: Dismiss",
    "ZQ*apply.label: Apply",
    "ZQ*copyright.Label: Copyright",
    "ZQ*quit.Label: Quit",
    "ZQ*fileButton.Label: File",
    "ZQ*open.Label: Open ...",
    "ZQ*reopen.Label: Reload",
    "ZQ*update.Label: Update",
    "ZQ*printAllPages.Label: Print document ...",
    "ZQ*printMarkedPages.Label: Print marked pages ...",
    "ZQ*saveAllPages.Label: Save document ...",
    "ZQ*saveMarkedPages.Label: Save marked pages ...",
    "ZQ*stateButton.Label: State",
    "ZQ*stop.Label: Stop interpreter",
    "ZQ*dsc.Label: Respect document structure",
    "ZQ*eof.Label: Ignore EOF comments",
    "ZQ*antialias.Label: Antialias",
    "ZQ*watchFile.Label: Watch file",
    "ZQ*titleLabel.Label: Show Title",
    "ZQ*pixmap.Label: Backing Pixmap",
    "ZQ*size.Label: Automatic resizing",
    "ZQ*watch.Label: Watch File",
    "ZQ*infoVerboseLabel.Label: info Popup",
    "ZQ*ascaleLabel.Label: Arbitraty scale",
    "ZQ*optionszq.Label: zq Options ...",
    "ZQ*optionsfs.Label: File Selection Options ...",
    "ZQ*optionsgs.Label: Ghostscript Options ...",
    "ZQ*optionssetup.Label: Setup Options ...",
    "ZQ*pageButton.Label: Page",
    "ZQ*next.Label: Next",
    "ZQ*show.Label: Redisplay",
    "ZQ*prev.Label: Previous",
    "ZQ*center.Label: Center",
    "ZQ*find.Label: Find ...",
    "ZQ*copyText.Label: Copy Text",
    "ZQ*findPopup.title: Find",
    "ZQ*findPopup*find_textLabel.label: Find:",
    "ZQ*findPopup*next.label: Next",
    "ZQ*findPopup*previous.label: Previous",
    "ZQ*findPopup*dismiss.label: Close",
    "ZQ*pageButton*current.Label: Toggle current mark",
    "ZQ*pageButton*even.Label: Toggle even marks",
    "ZQ*pageButton*odd.Label: Toggle odd marks",
    "ZQ*pageButton*unmark.Label: Unmark all",
    "ZQ*processButton.Label: \\ processing",
    "ZQ*mark.Label: Mark",
    "ZQ*prevPage.Label: <<",
    "ZQ*nextPage.Label: >>",
    "ZQ*unmark.Label: Unmark",
    "ZQ*automatic.Label: Automatic",
    "ZQ*portrait.Label: Portrait",
    "ZQ*landscape.Label: Landscape",
    "ZQ*upsidedown.Label: Upside-Down",
    "ZQ*seascape.Label: Seascape",
    "ZQ*swap.Label: Swap Landscape",
    "ZQ*toggleCurrent.label:",
    "ZQ*toggleEven.label:",
    "ZQ*toggleOdd.label:",
    "ZQ*unmarkAll.label:",
    "ZQ*printAll.label: Print All",
    "ZQ*printMarked.label: Print Marked",
    "ZQ*saveAll.label: Save All",
    "ZQ*saveMarked.label: Save Marked",
    "ZQ*openFile.label: Open",
    "ZQ*redisplay.label: Reload",
    "ZQ*updateFile.label: Update File",
    "ZQ*checkFile.label: Check File",
    "ZQ*filters.label: Filters:",
    "ZQ*dirs.label: Directories",
    "ZQ*button1.label: Cancel",
    "ZQ*button2.label: Open File",
    "ZQ*rescan.label: Rescan Directory",
    "ZQ*screenSizeLabel.label: Screen Size (mm)",
    "ZQ*versionPopup*versionDone*label: Dismiss",
    "ZQ*dialogPopup*cancel.label: Cancel",
    "ZQ*dialogPopup*done.label: Okay",
    "ZQ*notePopup*done.label: Okay",
    "ZQ*confirmPopup*cancel.label: Cancel",
    "ZQ*confirmPopup*done.label: Quit",
    "ZQ*save.label: Save",
    "ZQ*optionzqPopup*mediaLabel.label: \\ Paper Size \\ ",
    "ZQ*optionzqPopup*fmediaLabel.label: Fallback Paper Size",
    "ZQ*optionzqPopup*orientLabel.label: \\     Orientation    \\ ",
    "ZQ*optionzqPopup*forientLabel.label: Fallback Orientation",
    "ZQ*optionzqPopup*magLabel.label: Scale",
    "ZQ*optionzqPopup*antialias.label: Antialias",
    "ZQ*optionzqPopup*respectDSC.label: Respect DSC",
    "ZQ*optionzqPopup*eof.label: Ignore EOF",
    "ZQ*optionzqPopup*autoResize.label: Variable Size",
    "ZQ*optionzqPopup*swapLandscape.label: Swap Landscape",
    "ZQ*optionzqPopup*scalesLabel.label: \\   Scale  \\ ",
    "ZQ*miscmenuLabel.label: Misc Menu Entries",
    "ZQ*magmenuLabel.label: Mag Menu Entries",
    "ZQ*mediasLabel.label: Media Sizes",
    "ZQ*confirmLabel.label: Confirm Quit",
    "ZQ*misc.label: Miscellaneous",
    "ZQ*scrolling.label: Reverse Scrolling",
    "ZQ*eyeGuide.label: Scrolling Eye Guide",
    "ZQ*confirmPrint.label: Confirm Printing",
    "ZQ*uncompressLabel.label: Uncompress",
    "ZQ*autoCenter.label: Auto Center",
    "ZQ*printCommandLabel.label: Print Command",
    "ZQ*scratchDirLabel.label: Scratch Directory",
    "ZQ*saveDirLabel.label: Save Directory",
    "ZQ*scalesLabel.label: Scales",
    "ZQ*scaleBaseLabel.label: Scale Base",
    "ZQ*safeDir.label: SafeDir",
    "ZQ*safer.label: Safer",
    "ZQ*quiet.label: Quiet",
    "ZQ*defaults.label: System Defaults",
    "ZQ*scanLabel.label: Scan PDF",
    "ZQ*convLabel.label: Convert PDF",
    "ZQ*gsLabel.label: Interpreter",
    "ZQ*x11devLabel.label: Device",
    "ZQ*x11alphadevLabel.label: Antialias Device",
    "ZQ*argumentsLabel.label: Arguments",
    "ZQ*filtersLabel.label: File Selection Filters",
    "ZQ*dirsLabel.label: File Selection Directories",
    "ZQ*filterLabel.label: Default Filter",
    "ZQ*miscMenu.update.label: Update File",
    "ZQ*miscMenu.redisplay.label: Reload",
    "ZQ*miscMenu.stop.label: Stop Interpreter",
    "ZQ*miscMenu.toggle_current.label: Toggle Current",
    "ZQ*miscMenu.toggle_odd.label: Toggle Odd",
    "ZQ*miscMenu.toggle_even.label: Toggle Even",
    "ZQ*miscMenu.unmark.label: Unmark All",
    "ZQ*miscMenu.print_all.label: Print All",
    "ZQ*miscMenu.print_marked.label: Print Marked",
    "ZQ*miscMenu.save_all.label: Save All",
    "ZQ*miscMenu.save_marked.label: Save Marked",
    /* Key and pointer bindings.  A printable key without modifiers is
       bound with a colon (":<Key>Q"): the toolkit then matches the symbol
       the key gives with the Shift and Lock state of the event.  Without
       it the toolkit also tries the key with modifiers left open added,
       so "<Key>Q" would run on a plain q and "<Key>6" on Shift+6.
       Pointer buttons have no such symbols: an event without modifiers
       matches with any, so the wheel's Shift and Control lines come
       before its plain ones, and all of them want no button held, so a
       drag or a menu is never scrolled under the pointer.  The toolkit
       has no names for buttons 6 and 7 (the horizontal wheel); their
       line takes any button and ZQ_OnButton picks them out. */
    "ZQ.control.baseTranslations: #replace\\n"
        ":<Key>slash: ZQ_Find(dialog)\\n"
        "c ~s <Key>f: ZQ_Find(dialog)\\n"
        "~c ~s <Key>n: ZQ_Find(next)\\n"
        "~s <Key>F3: ZQ_Find(next)\\n"
        "s <Key>F3: ZQ_Find(previous)\\n"
        "<Key>Escape: ZQ_Find(clear)\\n"
        ":<Key>A: ZQ_Antialias()\\n"
        ":<Key>O: ZQ_Open()\\n"
        ":<Key>Q: ZQ_Quit()\\n"
        ":<Key>R: ZQ_Resizing()\\n"
        ":<Key>I: ZQ_HandleDSC()\\n"
        ":<Key>W: ZQ_WatchFile()\\n"
        "~s ~c <Key>s: ZQ_Save(marked)\\n"
        "<Key>s: ZQ_Save(all)\\n"
        "~s ~c <Key>p: ZQ_Print(marked)\\n"
        "~s c <Key>p: ZQ_Print(all)\\n"
        "~c ~s <Key>period: ZQ_Page(redisplay)\\n"
        ":<Key>period: ZQ_Reopen()\\n"
        ":<Key>Z: ZQ_SavePos()\\n"
        ":<Key>U: ZQ_PrintPos(marked)\\n"
        "s <Key>p: ZQ_Presentation()\\n"
        "c <Key>L: ZQ_Page(redisplay)\\n"
        ":<Key>M: ZQ_SetPageMark(current,mark)\\n"
        ":<Key>N: ZQ_SetPageMark(current,unmark)\\n"
        ":<Key>7: ZQ_SetOrientation(portrait)\\n"
        ":<Key>8: ZQ_SetOrientation(landscape)\\n"
        ":<Key>9: ZQ_SetOrientation(upside-down)\\n"
        ":<Key>0: ZQ_SetOrientation(seascape)\\n"
        "~c ~s <Key>1: ZQ_SetScale(1)\\n"
        "~c ~s <Key>2: ZQ_SetScale(2)\\n"
        "~c ~s <Key>3: ZQ_SetScale(3)\\n"
        "~c ~s <Key>4: ZQ_SetScale(4)\\n"
        "~c ~s <Key>5: ZQ_SetScale(5)\\n"
        "~c ~s <Key>6: ZQ_SetScale(6)\\n"
        ":<Key>6: ZQ_SetScale(-6)\\n"
        ":<Key>5: ZQ_SetScale(-5)\\n"
        ":<Key>4: ZQ_SetScale(-4)\\n"
        ":<Key>3: ZQ_SetScale(-3)\\n"
        ":<Key>2: ZQ_SetScale(-2)\\n"
        ":<Key>1: ZQ_SetScale(-1)\\n"
        ":<Key>grave: ZQ_SetScale(0)\\n"
        ":<Key>asciicircum: ZQ_SetScale(0)\\n"
        ":<Key>-: ZQ_SetScale(-)\\n"
        ":<Key>=: ZQ_SetScale(+)\\n"
        ":<Key>+: ZQ_SetScale(+)\\n"
        "~c ~s <Key>Up: ZQ_Page(up)\\n"
        "~c ~s <Key>Right: ZQ_Page(right)\\n"
        "~c ~s <Key>Down: ZQ_Page(down)\\n"
        "~c ~s <Key>Left: ZQ_Page(left)\\n"
        "~c s <Key>Up: ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)\\n"
        "~c s <Key>Down: ZQ_Page(down,right-top,!page+1,top-leftedge)\\n"
        "~c s <Key>Left: ZQ_Page(left,up-rightedge,!page-1,bottom-rightedge)\\n"
        "~c s <Key>Right: ZQ_Page(right,down-leftedge,!page+1,top-leftedge)\\n"
        "c ~s <Key>Up: ZQ_Page(!page-1,top-leftedge)\\n"
        "c ~s <Key>Down: ZQ_Page(!page+1,top-leftedge)\\n"
        "c ~s <Key>Left: ZQ_Page(!page-5,top-leftedge)\\n"
        "c ~s <Key>Right: ZQ_Page(!page+5,top-leftedge)\\n"
        "~c ~s <Key>d: ZQ_Page(up)\\n"
        "~c ~s <Key>x: ZQ_Page(down)\\n"
        "~c ~s <Key>z: ZQ_Page(left)\\n"
        "~c ~s <Key>y: ZQ_Page(left)\\n"
        "~c ~s <Key>c: ZQ_Page(right)\\n"
        "~c s <Key>d: ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)\\n"
        "~c s <Key>x: ZQ_Page(down,right-top,!page+1,top-leftedge)\\n"
        "~c s <Key>z: ZQ_Page(left,up-rightedge,!page-1,bottom-rightedge)\\n"
        "~c s <Key>y: ZQ_Page(left,up-rightedge,!page-1,bottom-rightedge)\\n"
        "~c s <Key>c: ZQ_Page(right,down-leftedge,!page+1,top-leftedge)\\n"
        "c ~s <Key>d: ZQ_Page(!page-1,top-leftedge)\\n"
        "c ~s <Key>x: ZQ_Page(!page+1,top-leftedge)\\n"
        "c ~s <Key>z: ZQ_Page(!page-5,top-leftedge)\\n"
        "c ~s <Key>y: ZQ_Page(!page-5,top-leftedge)\\n"
        "c ~s <Key>c: ZQ_Page(!page+5,top-leftedge)\\n"
        ":<Key>V: ZQ_Page(center)\\n"
        "~c ~s<Key>space: ZQ_Page(down,right-top,!page+1,top-leftedge)\\n"
        "<Key>space: ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)\\n"
        "<Key>BackSpace: ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)\\n"
        "<Key>Insert: ZQ_Page(page-5)\\n"
        "<Key>Delete: ZQ_Page(page+5)\\n"
        "<Key>Home: ZQ_Page(page=0)\\n"
        "<Key>End: ZQ_Page(page=last)\\n"
        "<Key>Prior: ZQ_Page(page-1)\\n"
        "<Key>Next: ZQ_Page(page+1)\\n"
        "<Key>KP_0: ZQ_Page(highlight=0)\\n"
        "<Key>KP_1: ZQ_Page(highlight=1)\\n"
        "<Key>KP_2: ZQ_Page(highlight=2)\\n"
        "<Key>KP_3: ZQ_Page(highlight=3)\\n"
        "<Key>KP_4: ZQ_Page(highlight=4)\\n"
        "<Key>KP_5: ZQ_Page(highlight=5)\\n"
        "<Key>KP_6: ZQ_Page(highlight=6)\\n"
        "<Key>KP_7: ZQ_Page(highlight=7)\\n"
        "<Key>KP_8: ZQ_Page(highlight=8)\\n"
        "<Key>KP_9: ZQ_Page(highlight=9)\\n"
        "<Key>KP_Subtract: ZQ_Page(highlight-1)\\n"
        "<Key>KP_Add: ZQ_Page(highlight+1)\\n"
        "<Key>KP_Enter: ZQ_Page(page=highlighted)\\n"
        "~c ~s <Key>Return: ZQ_Page(down,!page+1,top)\\n"
        "<Key>Return: ZQ_Page(top,!page-1,down)\\n"
        ":<Key>B: ZQ_Page(page-1)\\n"
        ":<Key>F: ZQ_Page(page+1)",
    "ZQ.zoomPopup.Aaa.baseTranslations: #replace\\n"
        ":<Key>Q: ZQ_DismissPopup()\\n"
        "~c ~s <Key>Up: ZQ_Page(up)\\n"
        "~c ~s <Key>Right: ZQ_Page(right)\\n"
        "~c ~s <Key>Down: ZQ_Page(down)\\n"
        "~c ~s <Key>Left: ZQ_Page(left)\\n"
        "~c s <Key>Up: ZQ_Page(up,left-bottom)\\n"
        "~c s <Key>Down: ZQ_Page(down,right-top)\\n"
        "~c s <Key>Left: ZQ_Page(left,up-rightedge)\\n"
        "~c s <Key>Right: ZQ_Page(right,down-leftedge)\\n"
        "~c ~s <Key>d: ZQ_Page(up)\\n"
        "~c ~s <Key>x: ZQ_Page(down)\\n"
        "~c ~s <Key>z: ZQ_Page(left)\\n"
        "~c ~s <Key>y: ZQ_Page(left)\\n"
        "~c ~s <Key>c: ZQ_Page(right)\\n"
        "~c s <Key>d: ZQ_Page(up,left-bottom)\\n"
        "~c s <Key>x: ZQ_Page(down,right-top)\\n"
        "~c s <Key>z: ZQ_Page(left,up-rightedge)\\n"
        "~c s <Key>y: ZQ_Page(left,up-rightedge)\\n"
        "~c s <Key>c: ZQ_Page(right,down-leftedge)\\n"
        ":<Key>V: ZQ_Page(center)\\n"
        "~c ~s<Key>space: ZQ_Page(down,right-top)\\n"
        "<Key>space: ZQ_Page(up,left-bottom)\\n"
        "<Key>BackSpace: ZQ_Page(up,left-bottom)",
    "ZQ*newtoc.baseTranslations: #replace\\n"
        "<EnterWindow>: ZQ_Toc(highlight)\\n"
        "<LeaveWindow>: ZQ_Toc(unhighlight)\\n"
        "<Btn1Down>: ZQ_Toc(scrollon)\\n"
        "<Btn1Motion>: ZQ_Toc(scroll)\\n"
        "<Btn1Up>: ZQ_Toc(highlight) ZQ_Toc(scrolloff) ZQ_Toc(select)\\n"
        "<Btn2Down>: ZQ_Toc(toggleon)\\n"
        "<Btn2Motion>: ZQ_Toc(toggleextend) ZQ_Toc(highlight)\\n"
        "<Btn2Up>: ZQ_Toc(toggleoff)\\n"
        "<Btn3Down>: ZQ_Toc(toggleon)\\n"
        "<Btn3Motion>: ZQ_Toc(toggleextend) ZQ_Toc(highlight)\\n"
        "<Btn3Up>: ZQ_Toc(toggleoff)\\n"
        "~Button1 ~Button2 ~Button3 <Btn4Down>: ZQ_Toc(up,3) ZQ_Toc(highlight)\\n"
        "~Button1 ~Button2 ~Button3 <Btn5Down>: ZQ_Toc(down,3) ZQ_Toc(highlight)\\n"
        "<MotionNotify>: ZQ_Toc(highlight)",
    "ZQ*SimpleMenu.baseTranslations: #replace\\n"
        "<Enter>: highlight()\\n"
        "<Leave>: unhighlight()\\n"
        "<BtnMotion>: highlight()\\n"
        "<BtnUp>: MenuPopdown() ZQ_MenuPopdown() notify() unhighlight()",
    "ZQ*Quarnet.baseTranslations: #replace\\n"
        "~Button2 ~Button3 <Btn1Down>: cursor(scroll) ZQ_MovePage(start) ZQ_EraseLocator()\\n"
        "~Button2 ~Button3 <Btn1Motion>: ZQ_MovePage(move,1.0,0)\\n"
        "<Btn1Up>: cursor(normal) ZQ_MovePage(stop) ZQ_OtherPage() notify()\\n"
        "~Button1 ~Button3 s <Btn2Down>: cursor(scroll) ZQ_MovePage(start) ZQ_EraseLocator() ZQ_MiscMenu(init)\\n"
        "~Button1 ~Button3 s <Btn2Motion>: ZQ_MovePage(move,0,1.0)\\n"
        "s <Btn2Up>: cursor(normal) ZQ_MiscMenu(popup) notify()\\n"
        "~Button1 ~Button2 s <Btn3Down>: ZQ_MagMenu(begin)\\n"
        "~Button1 ~Button2 s <Btn3Motion>: ZQ_MagMenu(extend)\\n"
        "~Button1 ~Button2 s <Btn3Up>: ZQ_MagMenu(choose)\\n"
        "~Button1 ~Button3 <Btn2Down>: ZQ_MagMenu(begin)\\n"
        "Button2 <Btn1Down>: ZQ_MagMenu(reset)\\n"
        "Button2 <Btn3Down>: ZQ_MagMenu(reset)\\n"
        "~Button1 ~Button3 <Btn2Motion>: ZQ_MagMenu(extend)\\n"
        "~Button1 ~Button3 <Btn2Up>: ZQ_MagMenu(choose)\\n"
        "~Button1 ~Button2 <Btn3Down>: cursor(scroll) ZQ_MovePage(start) ZQ_EraseLocator() ZQ_MiscMenu(init)\\n"
        "Button3 <Btn1Down>: ZQ_MiscMenu(reset)\\n"
        "Button3 <Btn2Down>: ZQ_MiscMenu(reset)\\n"
        "~Button1 ~Button2 <Btn3Motion>: ZQ_MovePage(move,0,1.0)\\n"
        "<Btn3Up>: cursor(normal) ZQ_MiscMenu(popup) notify()\\n"
        "Button1 ~Button3 <Btn2Down>: ZQ_Page(redisplay)\\n"
        "Button1 ~Button2 <Btn3Down>: ZQ_Page(redisplay)\\n"
        "~Button1 ~Button2 ~Button3 c <Btn4Down>: ZQ_SetScale(+)\\n"
        "~Button1 ~Button2 ~Button3 c <Btn5Down>: ZQ_SetScale(-)\\n"
        "~Button1 ~Button2 ~Button3 s <Btn4Down>: ZQ_Page(left)\\n"
        "~Button1 ~Button2 ~Button3 s <Btn5Down>: ZQ_Page(right)\\n"
        "~Button1 ~Button2 ~Button3 <Btn4Down>: ZQ_Page(up,left-bottom,!page-1,bottom-rightedge)\\n"
        "~Button1 ~Button2 ~Button3 <Btn5Down>: ZQ_Page(down,right-top,!page+1,top-leftedge)\\n"
        "~Button1 ~Button2 ~Button3 <BtnDown>: ZQ_OnButton(6,ZQ_Page,left) ZQ_OnButton(7,ZQ_Page,right)\\n"
        "<Message>: message()\\n"
        "<EnterWindow>: notify()\\n"
        "<LeaveWindow>: ZQ_EraseLocator()\\n"
        "<MotionNotify>: notify()",
    "ZQ.baseTranslations: #replace\\n"
        "<MapNotify>: ZQ_CheckFile(date)\\n"
        "<ConfigureNotify>: ZQ_ConfigureNotify()\\n"
        "<Message>WM_PROTOCOLS: ZQ_DeleteWindow()",
    "ZQ.control.titleButton.baseTranslations: #replace\\n"
        "<Btn1Down>: PopupMenu(1)",
    "ZQ.control.dateButton.baseTranslations: #replace\\n"
        "<Btn1Down>: PopupMenu(1)",
    "ZQ.control.prevPage.baseTranslations: #replace\\n"
        "<EnterWindow>: highlight()\\n"
        "<LeaveWindow>: reset()\\n"
        "<BtnDown>: set()\\n"
        "<Btn1Up>: notify() unset() ZQ_Page(page-1)\\n"
        "<Btn2Up>: notify() unset() ZQ_Page(page-5)\\n"
        "<Btn3Up>: notify() unset() ZQ_Page(page-10)",
    "ZQ.control.nextPage.baseTranslations: #replace\\n"
        "<EnterWindow>: highlight()\\n"
        "<LeaveWindow>: reset()\\n"
        "<BtnDown>: set()\\n"
        "<Btn1Up>: notify() unset() ZQ_Page(page+1)\\n"
        "<Btn2Up>: notify() unset() ZQ_Page(page+5)\\n"
        "<Btn3Up>: notify() unset() ZQ_Page(page+10)",
    "ZQ*TransientShell*optionControl*Button.baseTranslations: #replace\\n"
        "<EnterWindow>: highlight()\\n"
        "<LeaveWindow>: reset()\\n"
        "<Btn1Down>: set()\\n"
        "<Btn1Up>: notify() unset()",
    "ZQ*optionzqPopup*Toggle.baseTranslations: #replace\\n"
        "<EnterWindow>:\\n"
        "<LeaveWindow>:\\n"
        "<Btn1Down>,<Btn1Up>: toggle() notify()",
    "ZQ*optiongsPopup*Toggle.baseTranslations: #replace\\n"
        "<EnterWindow>:\\n"
        "<LeaveWindow>:\\n"
        "<Btn1Down>,<Btn1Up>: toggle() notify()",
    "ZQ*panner.baseTranslations: #replace\\n"
        "<Btn1Down>: ZQ_Panner(on)\\n"
        "<Btn1Motion>: ZQ_Panner(move)\\n"
        "<Btn1Up>: ZQ_Panner(off)\\n"
        "s <Btn2Down>: ZQ_Page(page+1)\\n"
        "s <Btn3Down>: ZQ_Page(page-1)\\n"
        "<Btn2Down>: ZQ_Page(page-1)\\n"
        "<Btn3Down>: ZQ_Page(page+1)",
    "ZQ.TransientShell.baseTranslations: #replace\\n"
        "<Message>WM_PROTOCOLS: ZQ_DeleteWindow()",
    "ZQ.TopLevelShell.baseTranslations: #replace\\n"
        "<Message>WM_PROTOCOLS: ZQ_DeleteWindow()",
    "ZQ.TransientShell.Aaa.baseTranslations: #replace\\n"
        ":<Key>Q: ZQ_DismissPopup()",
    "ZQ.TopLevelShell.Aaa.baseTranslations: #replace\\n"
        ":<Key>Q: ZQ_DismissPopup()",
    "ZQ.TopLevelShell*Button.accelerators: #override\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ.TopLevelShell*dismiss.accelerators: #override\\n"
        "<Key>Escape: set() notify() unset()\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ.TopLevelShell*Button.baseTranslations: #replace\\n"
        "<Key>Return: set() notify() unset()\\n"
        "<LeaveWindow>: unset()\\n"
        "<Btn1Down>: set()\\n"
        "<Btn1Up>: notify() unset()",
    "ZQ*TransientShell*Button.accelerators: #override\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ*TransientShell*cancel.accelerators: #override\\n"
        "<Key>Escape: set() notify() unset()\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ*TransientShell*button1.accelerators: #override\\n"
        "<Key>Escape: set() notify() unset()\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ*TransientShell*dismiss.accelerators: #override\\n"
        "<Key>Escape: set() notify() unset()\\n"
        "<Key>Return: set() notify() unset()",
    "ZQ*TransientShell*Button.baseTranslations: #replace\\n"
        "<Key>Return: set() notify() unset()\\n"
        "<LeaveWindow>: unset()\\n"
        "<Btn1Down>: set()\\n"
        "<Btn1Up>: notify() unset()",
    "ZQ*magMenu.baseTranslations: #replace\\n"
        "<EnterWindow>: highlight()\\n"
        "<LeaveWindow>: unhighlight() ZQ_MagMenu(reset)\\n"
        "<MapNotify>: ZQ_MagMenu(check)\\n"
        "<BtnMotion>: highlight()\\n"
        "<MotionNotify>: highlight()\\n"
        "<BtnDown>: ZQ_MagMenu(show) MenuPopdown(magMenu)",
    "ZQ*miscMenu.baseTranslations: #replace\\n"
        "<EnterWindow>: highlight()\\n"
        "<LeaveWindow>: unhighlight() ZQ_MiscMenu(reset)\\n"
        "<MapNotify>: ZQ_MiscMenu(check)\\n"
        "<BtnMotion>: highlight()\\n"
        "<MotionNotify>: highlight()\\n"
        "<BtnUp>: MenuPopdown(miscMenu) notify() unhighlight() ZQ_MiscMenu(reset)",
    /* The info window's text scrolls three lines a wheel step. */
    "ZQ*infoPopup*Text.baseTranslations: #override\\n"
        "<Btn4Down>: multiply(3) scroll-one-line-down()\\n"
        "<Btn5Down>: multiply(3) scroll-one-line-up()",
    /* Labels of choices and message texts read back at start-up. */
    "ZQ*gs.errors.none.Label: None",
    "ZQ*gs.errors.errors.Label: Errors",
    "ZQ*gs.errors.all.Label: All",
    "ZQ*quitstyle.never.Label: Never",
    "ZQ*quitstyle.whenprocessing.Label: When processing",
    "ZQ*quitstyle.always.Label: Always",
    "ZQ*title.notitle.Label: No Title",
    "ZQ*title.documenttitle.Label: Document Title",
    "ZQ*title.filename.Label: Filename",
    "ZQ*strings.saveCurrentPage: Save Current Page",
    "ZQ*strings.saveMarkedPages: Save Marked Pages",
    "ZQ*strings.saveDocument: Save Document",
    "ZQ*strings.saveAsPDF: Save as PDF",
    "ZQ*strings.openFile: Open File",
    "ZQ*strings.passwordPrompt: Password:",
    "ZQ*strings.passwordRequired: Password required",
    "ZQ*strings.quitConfirm: Do you really want to quit ?",
    "ZQ*strings.texCommand: TeX command",
    "ZQ*strings.putTexCommand: Put a TeX command at the current position",
    "ZQ*strings.stillInProgress: Still in progress:",
    "ZQ*strings.execOfFailed: Exec of %s failed",
    "ZQ*strings.copyrightTranslation: N/A",
    /* Layouts. */
    "ZQ*viewControl.layout: |v{ "
          "4<+[1]> "
          "|h{ "
            "4<+[1]> page 4<+[1]> "
          "} "
          "4<+[1]> "
        "}",
    "ZQ*control.layout: |v{ "
          "f=8 s=8 ss=4 sss=2 a=6 pbw=(10*(|width processButton)) pbss=($ss*($pbw/($pbw+1))) $f "
          "|h{ "
            "$f "
            "|v{ "
              "fileButton<+[1]*> $s "
              "|h{ "
                "0<+[1]> "
                "|v{ "
                  "autoResize<+30*> $a "
                  "|h{ "
                    "1<+[1]> locator 1<+[1]> "
                  "} "
                  "$a openFile<+30*> 1 printAll<+30*> 1 printMarked<+30*> 1 saveAll<+30*> 1 saveMarked<+30*> $a "
                  "|h{ "
                    "0<+[1]> pannerFrame 0<+[1]> "
                  "} "
                  "$a "
                  "|h{ "
                    "prevPage<+30*> 1 nextPage<+30*> "
                  "} "
                  "1 redisplay<+30*> "
                "} "
                "0<+[1]> "
              "} "
              "$a "
              "|h{ "
                "0<+[1]> toggleOdd 1 toggleEven 1 toggleCurrent 1 unmarkAll 0<+[1]> "
              "} "
              "$a "
              "|h{ "
                "0<+30> newtocScroll<*+200[1]-[1]> $ss newtocFrame<-[2]*+200[1]-[1]> 0<+30> "
              "} "
            "} "
            "$s "
            "|v{ "
              "|h{ "
                "stateButton<-90%*> $ss<-90%> pageButton<-90%*> $ss<-90%> orientationButton<-90%*> $ss<-90%> scaleButton<-90%*> $ss<-90%> pagemediaButton<-90%*> $pbss<-90%> "
                "|v{ "
                  "0<+[1]> processButton<-90%*> 0<+[1]> "
                "} "
                "$ss<-90%> "
                "|v{ "
                  "0<+[1]> "
                  "|h{ "
                    "titleButton<+5[1]-(100%)[1]*> $ss<-90%> dateButton<+[1]-(100%)[1]*> "
                  "} "
                  "0<+[1]> "
                "} "
              "} "
              "$s "
              "|h{ "
                "viewFrame<+9999-100%*+9999-100%> "
              "} "
            "} "
            "$f "
          "} "
          "$f "
        "}",
    "ZQ*newtocControl.layout: |v{ "
          "|h{ "
            "newtoc 0<+[1]> "
          "} "
          "0<+[1]> "
        "}",
    "ZQ*zviewControl.layout: |v{ "
          "4<+[1]> "
          "|h{ "
            "4<+[1]> page<-100%*-100%> 4<+[1]> "
          "} "
          "4<+[1]> "
        "}",
    "ZQ*zoomControl.layout: |h{ "
          "s=8 $s "
          "|v{ "
            "$s zviewFrame<+[2]-100%*+[2]-100%> $s dismiss<+[1]-100%*> $s "
          "} "
          "$s "
        "}",
    "ZQ*optionzqPopup*layout: |v{ "
          "bs=8 s=4 ss=3 sss=2 $bs "
          "|h{ "
            "$bs "
            "|v{ "
              "orientLabel $sss orientButton $sss forientLabel $sss forientButton $sss scalesLabel $sss scalesButton (2*$bs) swapLandscape<+[1]*> $sss autoResize<+[1]*> $sss watch<+[1]*> $sss infoVerboseLabel<+[1]*> $sss infoVerboseButton<+[1]*> "
            "} "
            "$ss "
            "|v{ "
              "mediaLabel $sss mediaButton $sss fmediaLabel $sss fmediaButton $sss scaleBaseLabel $sss scaleBaseButton (2*$bs) respectDSC<+[1]*> $sss eof<+[1]*> $sss antialias<+[1]*> $sss ascaleLabel<+[1]*> $sss ascaleFrame<+[1]*> "
            "} "
            "$bs "
          "} "
          "(2*$bs) "
          "|h{ "
            "(3*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<-90%> "
          "} "
          "$bs "
        "}",
    "ZQ*optionsetupPopup*layout: |v{ "
          "bs=8 s=4 ss=3 sss=2 $bs "
          "|h{ "
            "$bs "
            "|v{ "
              "confirmLabel<+[1]*> $sss confirmButton<+[1]*> $sss titleLabel<+[1]*> $sss titleButton<+[1]*> $sss misc<+[1]*> $sss scrolling<+[1]*> $sss eyeGuide<+[1]*> $sss confirmPrint<+[1]*> $sss autoCenter<+[1]*> $sss pixmap<+[1]*> $sss magmenuLabel<+[1]*> $sss magmenuFrame<+[1]*+[1]> $sss miscmenuLabel<+[1]*> $sss miscmenuFrame<+[1]*+[1]> "
            "} "
            "$s "
            "|v{ "
              "scalesLabel<+[2]-100%*> $ss scalesFrame<+[2]-100%*+[1]> $s "
              "|h{ "
                "|v{ "
                  "$s screenSizeLabel<+[1]*> $bs printCommandLabel<+[1]*> "
                "} "
                "$s "
                "|v{ "
                  "screenSizeFrame<+[2]-100%*> $s printCommandFrame<+[2]-100%*> "
                "} "
              "} "
            "} "
            "$s "
            "|v{ "
              "mediasLabel<+[2]-100%*> $ss mediasFrame<+[2]-100%*+[1]> "
            "} "
            "$bs "
          "} "
          "(2*$bs) "
          "|h{ "
            "(3*$bs)<+[1]-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<+[1]-90%> "
          "} "
          "$bs "
        "}",
    "ZQ*optionfsPopup*layout: |v{ "
          "bs=8 s=4 ss=3 sss=2 $bs "
          "|h{ "
            "$bs "
            "|v{ "
              "filtersLabel<+[2]-100%*> $ss filtersFrame<+[2]-100%*+[1]> "
            "} "
            "$bs "
            "|v{ "
              "dirsLabel<+[2]-100%*> $ss dirsFrame<+[2]-100%*+[1]> "
            "} "
            "$bs "
          "} "
          "$bs "
          "|h{ "
            "$bs "
            "|v{ "
              "$s filterLabel<+[1]*> $bs scratchDirLabel<+[1]*> $bs saveDirLabel<+[1]*> "
            "} "
            "$s "
            "|v{ "
              "filterFrame<+[2]-100%*> $s scratchDirFrame<+[2]-100%*> $s saveDirFrame<+[2]-100%*> "
            "} "
            "$bs "
          "} "
          "(2*$bs) "
          "|h{ "
            "(3*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> dismiss (3*$bs)<-90%> "
          "} "
          "$bs "
        "}",
    "ZQ*optiongsPopup*layout: |v{ "
          "ls=15 bs=8 ss=3 s=4 sss=2 $bs "
          "|h{ "
            "$bs gsLabel 0<+[1]> "
          "} "
          "|h{ "
            "$bs gsFrame<+[1]-95%*> $ss safeDir $ss safer $ss quiet $bs "
          "} "
          "$sss "
          "|h{ "
            "$bs argumentsLabel 0<+[1]> "
          "} "
          "|h{ "
            "$bs argumentsFrame<+[1]-95%*> $bs "
          "} "
          "$sss "
          "|h{ "
            "$bs "
            "|v{ "
              "|h{ "
                "x11devLabel 0<+[1]> "
              "} "
              "x11devFrame<+[1]-95%*> "
            "} "
            "$ss "
            "|v{ "
              "|h{ "
                "x11alphadevLabel 0<+[1]> "
              "} "
              "x11alphadevFrame<+[1]-95%*> "
            "} "
            "$bs "
          "} "
          "$sss "
          "|h{ "
            "$bs scanLabel 0<+[1]> "
          "} "
          "|h{ "
            "$bs scanFrame<+[1]-50%*+[1]> $bs "
          "} "
          "$sss "
          "|h{ "
            "$bs convLabel<+50*> 0<+[1]> "
          "} "
          "|h{ "
            "$bs convFrame<+[1]-50%*+[1]> $bs "
          "} "
          "(2*$bs) "
          "|h{ "
            "(4*$bs)<-90%> apply $bs<+[1]-100%> save $bs<+[1]-100%> defaults $bs<+[1]-100%> dismiss (4*$bs)<-90%> "
          "} "
          "$bs "
        "}",
    "ZQ*notePopup*layout: |v{ "
          "vs=8 $vs<+[1]> "
          "|h{ "
            "$vs<+[1]> message<+[1]-100%*+[1]-100%> $vs<+[1]> "
          "} "
          "$vs<+[1]> "
          "|h{ "
            "$vs<+[1]> done<-100%*> $vs<+[1]> "
          "} "
          "$vs<+[1]> "
        "}",
    "ZQ*findPopup*layout: |v{ "
          "s=7 bs=14 $bs "
          "|h{ "
            "$bs find_textLabel $s find_textFrame<+[1]-100%*> $bs "
          "} "
          "$bs "
          "|h{ "
            "(2*$bs)<+[1]> next $bs<+[1]> previous $bs<+[1]> dismiss (2*$bs)<+[1]> "
          "} "
          "$bs "
        "}",
    "ZQ*dialogPopup*layout: |v{ "
          "s=7 bs=14 $bs "
          "|h{ "
            "(2*$bs) message<+[1]*> (2*$bs) "
          "} "
          "$bs "
          "|h{ "
            "$bs dialog_textLabel $s dialog_textFrame<+[1]-100%*> $bs "
          "} "
          "$bs "
          "|h{ "
            "(2*$bs)<+[1]> done $bs<+[1]> cancel (2*$bs)<+[1]> "
          "} "
          "$bs "
        "}",
    "ZQ*confirmPopup*layout: |v{ "
          "h2 =(|height message2) h3 =(|height message3) s2 =(4*($h2/($h2+1))) s3 =(8*($h3/($h3+1))) vs=10 (2*$vs) "
          "|h{ "
            "$vs "
            "|v{ "
              "message2<+[1]*> (2*$s2) message3<+[1]*> $s3 "
            "} "
            "$vs "
          "} "
          "$vs "
          "|h{ "
            "(2*$vs)<+[1]> done $vs<+[1]> cancel (2*$vs)<+[1]> "
          "} "
          "$vs "
        "}",
    "ZQ*versionPopup*layout: |v{ "
          "vs=8 (3*$vs)<+[1]-100%> "
          "|h{ "
            "$vs<+[1]> "
            "|h{ "
              "|v{ "
                "versionTexta (|height versionTextb) $vs "
              "} "
              "$vs "
              "|v{ "
                "0<+[1]> versionTextb "
              "} "
              "$vs "
            "} "
            "$vs $vs<+2[1]> "
            "|v{ "
              "0<+[1]> versionDone 0<+[1]> "
            "} "
            "$vs<+[1]> "
          "} "
          "(3*$vs) "
          "|h{ "
            "$vs<+[1]> license $vs <+[1]> "
          "} "
          "(3*$vs) "
          "|h{ "
            "$vs<+[1]> authora $vs<+[1]> "
          "} "
          "$vs "
          "|h{ "
            "$vs<+[1]> authorb $vs<+[1]> "
          "} "
          "$vs "
          "|h{ "
            "$vs<+[1]> authorc $vs <+[1]> "
          "} "
          "(3*$vs) "
          "|h{ "
            "$vs<+[1]> authord $vs <+[1]> "
          "} "
          "(2*$vs) "
        "}",
    "ZQ*fileSel*Clip*Aaa.layout: |v{ "
          "list<+[1]*> 0<+[1]> "
        "}",
    "ZQ*fileSel.layout: |v{ "
          "bs = 8 s = 4 hs2 =(|height button2) hs3 =(|height button3) hs4 =(|height button4) bs2 =($bs*($hs2/($hs2+1))) bs3 =($bs*($hs3/($hs3+1))) bs4 =($bs*($hs4/($hs4+1))) $bs "
          "|h{ "
            "$bs pathframe<+[1]-95%*> $bs "
          "} "
          "$bs "
          "|h{ "
            "$bs "
            "|v{ "
              "topframe<+200-95%*-90%> 2 subframe<+[1]-[1]*+[1]-[1]> "
            "} "
            "$s "
            "|v{ "
              "|h{ "
                "|v{ "
                  "|h{ "
                    "rescan<+[1]-100%*> $s dirs<+[1]-100%*> "
                  "} "
                  "$s "
                  "|h{ "
                    "filters $s filterframe<+[1]-95%*> "
                  "} "
                "} "
              "} "
              "$s "
              "|h{ "
                "subscroll<*+[1]-[1]> $s curframe<+[1]-[1]*+[1]-[1]> $s curscroll<*+[1]-[1]> "
              "} "
            "} "
            "$bs "
          "} "
          "$bs "
          "|h{ "
            "0<+[1]> (6*$bs)<-95%> button2 0<+[1]> $bs2<+($bs2)-90%> button3 0<+[1]> $bs3<+($bs3)-90%> button4 0<+[1]> $bs4<+($bs3)-90%> button1 0<+[1]> (6*$bs)<-95%> "
          "} "
          "$bs "
        "}",
    nullptr,
};

// Holds differences from class_resources, not a full set. Its control layout puts title, date,
// locator, menu buttons, panner and page list in one column left of the view, and does not place
// openFile, printAll, redisplay or the toggle buttons. The specifier "ZQ*control.layout" also
// occurs in class_resources, and one resource database can hold only one of the two values. pbs1
// acts as a switch on the process button's height: 20 pixels give 2000 / 2001, nearly 1, so the
// gap is about 4; height 0 gives 0 and the gap disappears. The list ends with a null pointer.
const char *const fallback_style_1[] = {
    "ZQ.control.MButton.font: " HELVETICA_MEDIUM(120),
    "ZQ*orientationButton*forcedWidth: 72",
    "ZQ*upsidedown.Label: Up-Down",
    "ZQ.?.processButton.label: \\ working",
    "ZQ*control.layout: |v{ "
          "f=4 sss=2 pbh=(100*(|height processButton)) pbs1=($pbh/($pbh+1)) $f "
          "|h{ "
            "$f "
            "|v{ "
              "titleButton<+200-[1]*-100%> 1 dateButton<+200-[1]*-100%> 4 "
              "|h{ "
                "2<+[1]> locator<*-100%> 1<+[1]> "
              "} "
              "4 fileButton<+50*-100%> 1 stateButton<+50*-100%> 1 pageButton<+50*-100%> 1 orientationButton<+50-100*-100%> 1 scaleButton<+50*-100%> 1 pagemediaButton<+50-[1]*-100%> (4*$pbs1) "
              "|h{ "
                "0<+[1]> processButton<+50*-100%> 0<+[1]> "
              "} "
              "4 "
              "|h{ "
                "0<+[1]> pannerFrame<*-100%> 0<+[1]> "
              "} "
              "4 "
              "|h{ "
                "prevPage<+60*-100%> 1 nextPage<+60*-100%> "
              "} "
              "4 "
              "|h{ "
                "0<+30> newtocScroll<*+200[1]-[1]> 4 newtocFrame<-[1]*+200[1]-[1]> 0<+30> "
              "} "
            "} "
            "$f "
            "|v{ "
              "viewFrame<+[2]-100%*+9999-100%> "
            "} "
            "$f "
          "} "
          "$f "
        "}",
    nullptr,
};

// A second list of differences, with a barer layout: a row of six menu buttons above the page list
// and the view. Locator, panner, title, date, page buttons and process button are not placed. The
// stretchable filler of size 0 at the end of the first row lets the buttons stay together at the
// left. The page's border is named by its full path with dots, which ranks above the looser
// "ZQ*page.borderWidth: 1" of class_resources; written with an asterisk in the same form, it would
// compete with that line for one entry. The closing null pointer is needed here too.
const char *const fallback_style_2[] = {
    "ZQ*orientationButton*forcedWidth: 72",
    "ZQ.control.MButton.height: 1",
    "ZQ.control.MButton.forcedHeight: 1",
    "ZQ.control.MButton.borderWidth: 0",
    "ZQ.control.MButton.borderColor: green",
    "ZQ.control.MButton.background: gray",
    "ZQ.control.MButton.topShadowPixel: gray",
    "ZQ.control.MButton.bottomShadowPixel: darkgray",
    "ZQ.borderWidth: 0",
    "ZQ.control.borderWidth: 0",
    "ZQ.control.viewFrame.borderWidth: 0",
    "ZQ.control.viewFrame.viewClip.borderWidth: 0",
    "ZQ.control.viewFrame.viewClip.page.borderWidth: 0",
    "ZQ*control.layout: |v{ "
          "|h{ "
            "fileButton stateButton pageButton orientationButton scaleButton pagemediaButton 0<+[1]> "
          "} "
          "|h{ "
            "newtocFrame<-[1]*+200[1]-[1]> viewFrame<+9999-100%*+9999-100%> "
          "} "
        "}",
    nullptr,
};
