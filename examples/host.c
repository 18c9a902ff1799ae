/* A minimal host: loads the pack in FOLDER, identifies FILE and prints the
 * candidates by rank.   usage: sorn_example_host FOLDER FILE */
#include <stdio.h>

#include "SornLib.h"

int main(int argc, char** argv) {
  char text[SORN_INFO_TEXT_MAX + 1];
  char ext[SORN_INFO_TEXT_MAX + 1];
  int32_t count, rank;

  if (argc != 3) {
    fprintf(stderr, "usage: %s FOLDER FILE\n", argv[0]);
    return 2;
  }
  if (Sorn_LoadDefsPack(argv[1]) <= 0) {
    fprintf(stderr, "%s: no definitions pack found\n", argv[1]);
    return 1;
  }
  if (!Sorn_SubmitFileA(argv[2])) {
    fprintf(stderr, "%s: cannot be opened\n", argv[2]);
    return 1;
  }
  Sorn_Analyze();
  count = Sorn_GetInfo(SORN_INFO_RESULT_COUNT, 0, text);
  if (count == 0) printf("%s: unknown\n", argv[2]);
  for (rank = 1; rank <= count; ++rank) {
    const int32_t points = Sorn_GetInfo(SORN_INFO_RESULT_POINTS, rank, text);
    Sorn_GetInfo(SORN_INFO_RESULT_TYPE, rank, text);
    Sorn_GetInfo(SORN_INFO_RESULT_EXT, rank, ext);
    printf("%d\t%d\t%s\t%s\n", (int)rank, (int)points, ext, text);
  }
  return 0;
}
