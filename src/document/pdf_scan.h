/*
 * pdf_scan.h: the DSC description of a PDF file, made by reading the file
 * itself instead of running the interpreter's PDF-to-DSC procedure.
 *
 * Free of X.  The reader follows the file's cross-reference (classic
 * tables with their trailers and /Prev chains, cross-reference streams,
 * hybrid files with /XRefStm, object streams), walks the page tree once
 * with the inherited MediaBox, CropBox and Rotate, and reads the page
 * labels and the document title.  It declines whatever it does not fully
 * understand (encrypted files, a damaged cross-reference, filters other
 * than FlateDecode, a page tree whose counts do not add up, ...): the
 * interpreter's procedure, which repairs files and asks for passwords,
 * takes over then.
 *
 * The description has the form the interpreter's procedure writes:
 *
 *   %!PS-Adobe-3.0
 *   %%Title: (TITLE)                        when the file has one
 *   %%DocumentMedia: yHxW W H 70 white ()   one per paper size, the most
 *   %%+ ...                                 used first
 *   %%Pages: N
 *   ... prolog defining DoPDFPage, setup opening the PDF file by name ...
 *   %%Page: LABEL ORDINAL                   per page; LABEL a PostScript
 *   %%PageMedia: yHxW                       string when the file has page
 *   %%PageBoundingBox: CROPBOX              labels, else the page number;
 *   %%PageOrientation: ROTATION             the last two only when the
 *   N DoPDFPage                             page has a CropBox / Rotate
 *   %%Trailer ... runpdfend ... %%EOF
 *
 * Sizes are in PDF units (points), written as the interpreter writes
 * numbers.
 */
#ifndef ZQ_DOCUMENT_PDF_SCAN_H
#define ZQ_DOCUMENT_PDF_SCAN_H

#include <cstddef>
#include <string>

/*
 * pdf_describe(data, size, pdf_name, out):
 * The description of the PDF file held in data[0, size) (the whole file),
 * whose pages are drawn from the file `pdf_name` (written into the setup
 * as a PostScript string; any bytes are safe).  On success stores it in
 * *out and returns 1; returns 0 (*out unspecified) when the file is
 * declined.  Never reads outside the data; memory use is bounded by a
 * small multiple of the file size and of the decompressed object and
 * cross-reference streams.
 */
int pdf_describe(const char *data, size_t size, const char *pdf_name, std::string *out) noexcept;

/*
 * pdf_describeFile(pdf_fd, pdf_name, dsc_path):
 * pdf_describe of the file open on `pdf_fd` (read where it stands on
 * disk, the descriptor's offset unchanged), written to the existing file
 * `dsc_path` (truncated first).  Returns 1 when the description was
 * written completely, 0 when the file was declined or could not be read
 * or written (dsc_path then holds nothing useful).
 */
int pdf_describeFile(int pdf_fd, const char *pdf_name, const char *dsc_path) noexcept;

#endif
