/*
 * SornLib.h: public interface of the SornLib file-type identification library.
 *
 * The library compares a file with the definitions of a definitions pack
 * ("SornDefs.SRN") and ranks the definitions that match it by points.
 *
 * Calling order. Load a pack once with Sorn_LoadDefsPack; then, for every
 * file, Sorn_SubmitFileA, Sorn_Analyze, and Sorn_GetInfo for the result
 * count (SORN_INFO_RESULT_COUNT) and for each rank from 1 to that count.
 * Every function may be called at any time: out of that order each answers
 * by its result value (a load keeps the submission and empties the results;
 * an analysis without a successful submission returns 0).
 *
 * Results. Every function returns a signed 32-bit integer: 1 for success and
 * 0 for failure, or the count or number that it answers. Nothing is thrown,
 * logged or shown.
 *
 * Texts. All texts are 8-bit text in the system's ANSI code page, ended by a
 * zero byte. A null pointer passed for an input text reads as the empty text;
 * inputs are only read, and whatever the library keeps it copies. Texts the
 * library hands back are copied into the caller's buffer: at most
 * SORN_INFO_TEXT_MAX (4095) bytes followed by a zero byte, so a buffer for
 * codes 2 and 3 needs 4096 bytes, and one byte for every other code. A null
 * buffer is never written. The library hands out no pointer into its own
 * memory and nothing that the caller must free.
 *
 * Threads. One process-wide engine state and no lock: make the calls one at
 * a time.
 */
#ifndef SORNLIB_H_
#define SORNLIB_H_

#include <stdint.h>

/* The platform's standard calling convention for exported library functions. */
#if defined(_WIN32) && !defined(_WIN64)
#define SORN_CALL __stdcall
#else
#define SORN_CALL
#endif

#if defined(SORN_BUILDING_LIBRARY)
#if defined(_WIN32)
#define SORN_EXPORT __declspec(dllexport)
#else
#define SORN_EXPORT __attribute__((visibility("default")))
#endif
#else
#if defined(_WIN32)
#define SORN_EXPORT __declspec(dllimport)
#else
#define SORN_EXPORT
#endif
#endif

/* Information codes of Sorn_GetInfo. */
#define SORN_INFO_RESULT_COUNT 1   /* result count of the last analysis */
#define SORN_INFO_RESULT_TYPE 2    /* type name at a rank (text, result 1) */
#define SORN_INFO_RESULT_EXT 3     /* extension at a rank (text, result 1) */
#define SORN_INFO_RESULT_POINTS 4  /* points at a rank */
#define SORN_INFO_LIB_VERSION 1001 /* 101, for version 1.01 */
#define SORN_INFO_DEF_COUNT 1004   /* definitions of the loaded pack */
#define SORN_INFO_TEXT_MAX 4095    /* most text bytes written, zero byte not counted */

#ifdef __cplusplus
extern "C" {
#endif

/* Reads folder + "SornDefs.SRN" and replaces the loaded definitions.
 * Returns the definition count that the pack's header declares (which may
 * be negative, or larger than the definitions the pack holds), 0 when no
 * pack could be read. Empties the result list and keeps the current
 * submission. */
SORN_EXPORT int32_t SORN_CALL Sorn_LoadDefsPack(const char* folder);

/* Names the file to identify and reads its first 2048 bytes. Empties the
 * result list. Returns 1 when the file could be opened, else 0. */
SORN_EXPORT int32_t SORN_CALL Sorn_SubmitFileA(const char* filename);

/* Scores every definition against the submitted file and ranks the matches.
 * Returns 1; 0 when nothing is submitted, or when the file could not be
 * opened again to search its contents (the matches found are ranked all the
 * same). */
SORN_EXPORT int32_t SORN_CALL Sorn_Analyze(void);

/* Answers one information code; see the SORN_INFO_ constants. index is a
 * rank counted from 1, used by codes 2, 3 and 4. Writes an empty text into
 * buffer first, whatever the code; codes 2 and 3 then copy the text there.
 * Unknown codes return 0. */
SORN_EXPORT int32_t SORN_CALL Sorn_GetInfo(int32_t code, int32_t index, char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* SORNLIB_H_ */
