/*
 * zq-i18n.h: the built-in localised label sets.
 *
 * A label set holds the labels, window titles and message texts of the
 * user interface in one language, as resource lines ready for
 * XrmPutLineResource.  The English texts are those of the built-in
 * resource set; a set replaces them when the locale chooses it.
 */
#ifndef ZQ_CONFIG_ZQ_I18N_H
#define ZQ_CONFIG_ZQ_I18N_H

/*
 * getI18N(locale):
 * Returns the built-in label set named exactly `locale` ("noint:de",
 * "de.UTF-8", "fr.UTF-8", "it.UTF-8", "nl.UTF-8", "es.UTF-8" or
 * "es.utf8", "ja_JP.UTF-8", "ko_KR.UTF-8"), an array of resource lines
 * ended by a null pointer; static, not to be freed.  Null for any other
 * name and for null.
 */
const char *const *getI18N(const char *locale);

/*
 * i18n_setName(index):
 * The name of the built-in label set number `index`, counted from 0, or
 * null past the last one.  Lets the build write every set to a file.
 */
const char *i18n_setName(int index);

#endif
