/* The floor of sorn.exe's walk under Wine: what walking a folder tree and
 * reading its files costs with the fewest system calls, no identification.
 * Lists each folder with FindFirstFileExW (basic information, large fetch),
 * takes each file's size from the listing, opens it with one CreateFileW,
 * reads it with ReadFile into one reused buffer (the first 2048 bytes, or
 * with --whole up to 10 MiB as a string test does) and closes it. Folders
 * are listed by one thread; THREADS threads open and read the files.
 *   win_read_floor [--whole] [-j THREADS] FOLDER
 * Prints the files and bytes read and the seconds taken. Built by
 * bench/windows-vs-linux with the mingw-w64 compiler (-municode). */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

#define HEAD_BYTES 2048
#define WHOLE_LIMIT (10u << 20)

static wchar_t** paths;
static DWORD* sizes; /* from the listing, capped at WHOLE_LIMIT */
static size_t path_count, path_room;
static volatile LONG next_path;
static int whole;

static void AddPath(const wchar_t* path, const WIN32_FIND_DATAW* found) {
  if (path_count == path_room) {
    path_room = path_room ? path_room * 2 : 4096;
    paths = realloc(paths, path_room * sizeof *paths);
    sizes = realloc(sizes, path_room * sizeof *sizes);
  }
  sizes[path_count] =
      found->nFileSizeHigh || found->nFileSizeLow > WHOLE_LIMIT ? WHOLE_LIMIT : found->nFileSizeLow;
  paths[path_count++] = _wcsdup(path);
}

/* Every regular file under `folder` (a "\\?\" name) into `paths`. */
static void Walk(const wchar_t* folder) {
  size_t n = wcslen(folder);
  wchar_t* pattern = malloc((n + 3) * sizeof *pattern);
  swprintf(pattern, n + 3, L"%ls\\*", folder);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, NULL,
                              FIND_FIRST_EX_LARGE_FETCH);
  free(pattern);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    size_t m = n + wcslen(found.cFileName) + 2;
    wchar_t* path = malloc(m * sizeof *path);
    swprintf(path, m, L"%ls\\%ls", folder, found.cFileName);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Walk(path);
    } else {
      AddPath(path, &found);
    }
    free(path);
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

static volatile LONG64 bytes_read;

static DWORD WINAPI Reader(void* unused) {
  (void)unused;
  const DWORD want = whole ? WHOLE_LIMIT : HEAD_BYTES;
  char* buffer = malloc(want);
  LONG64 total = 0;
  for (;;) {
    LONG i = InterlockedIncrement(&next_path) - 1;
    if ((size_t)i >= path_count) break;
    HANDLE f = CreateFileW(paths[i], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (f == INVALID_HANDLE_VALUE) continue;
    /* As much as the file holds: under Wine a read costs by the bytes
       asked for, not only by those that come. */
    const DWORD ask = sizes[i] < want ? sizes[i] : want;
    DWORD got = 0;
    if (ReadFile(f, buffer, ask, &got, NULL)) total += got;
    CloseHandle(f);
  }
  free(buffer);
  InterlockedAdd64(&bytes_read, total);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  int threads = 1;
  const wchar_t* folder = NULL;
  for (int i = 1; i < argc; ++i) {
    if (wcscmp(argv[i], L"--whole") == 0) {
      whole = 1;
    } else if (wcscmp(argv[i], L"-j") == 0 && i + 1 < argc) {
      threads = _wtoi(argv[++i]);
    } else {
      folder = argv[i];
    }
  }
  if (folder == NULL || threads < 1 || threads > 64) {
    fprintf(stderr, "usage: win_read_floor [--whole] [-j THREADS] FOLDER\n");
    return 2;
  }
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);

  wchar_t full[32768] = L"\\\\?\\";
  if (GetFullPathNameW(folder, 32768 - 4, full + 4, NULL) == 0) return 1;
  size_t n = wcslen(full);
  if (full[n - 1] == L'\\') full[n - 1] = 0;
  Walk(full);

  HANDLE pool[64];
  for (int t = 0; t < threads; ++t) pool[t] = CreateThread(NULL, 0, Reader, NULL, 0, NULL);
  WaitForMultipleObjects((DWORD)threads, pool, TRUE, INFINITE);
  QueryPerformanceCounter(&end);
  printf("%zu files, %lld bytes, %.3f s\n", path_count, (long long)bytes_read,
         (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart);
  return 0;
}
