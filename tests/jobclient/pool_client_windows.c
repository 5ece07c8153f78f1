/* A program that shares job slots through the pool named in MAKEFLAGS, on
 * Windows: the last --jobserver-auth= names a semaphore.  It opens it, takes
 * a token when one is free, gives it back and says what it opened. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(void) {
  const char* flags = getenv("MAKEFLAGS");
  const char* found = NULL;
  for (const char* p = flags; p && (p = strstr(p, "--jobserver-auth=")); ++p) found = p + 17;
  if (!found) {
    printf("no pool\n");
    return 1;
  }
  char name[MAX_PATH];
  size_t n = strcspn(found, " ");
  if (n >= sizeof name) return 1;
  memcpy(name, found, n);
  name[n] = 0;
  HANDLE pool = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name);
  if (pool == NULL) {
    printf("cannot open %s (%lu)\n", name, GetLastError());
    return 1;
  }
  if (WaitForSingleObject(pool, 0) == WAIT_OBJECT_0 && !ReleaseSemaphore(pool, 1, NULL)) return 1;
  printf("opened %s\n", name);
  CloseHandle(pool);
  return 0;
}
