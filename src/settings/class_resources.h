/*
 * class_resources.h: the built-in resource set and the two built-in styles.
 *
 * Each is an array of resource lines in the resource file syntax
 * ("ZQ*name: value", list values with their line breaks written as
 * "\n"), ended by a null pointer, ready for XrmPutLineResource.
 */
#ifndef ZQ_CONFIG_CLASS_RESOURCES_H
#define ZQ_CONFIG_CLASS_RESOURCES_H

/* The application defaults: every setting, label, font, colour, list,
   key binding and layout.  Put into the database before any file. */
extern const char *const class_resources[];

/* The style "zq_spartan.dat": smaller menu buttons and a compact control
   panel with the page view on the right of one column of controls. */
extern const char *const fallback_style_1[];

/* The style "zq_widgetless.dat": one row of flat menu buttons above the
   page list and the page view, and no borders. */
extern const char *const fallback_style_2[];

#endif
