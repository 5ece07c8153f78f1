/* A program that shares job slots through the pool named in MAKEFLAGS.
 *   pool slot EXTRA [show]
 *                        counts its own slot, takes up to EXTRA more tokens
 *                        (without waiting), holds them a while, gives them
 *                        back; the counts go to the files cur, max, taken;
 *                        with show it says how many it took
 *   pool check LIMIT     tells whether at most LIMIT slots were in use at once
 *                        and whether more than one ever was
 *   pool parent FORM N PROGRAM ARGS...
 *                        serves N tokens (FORM: fifo, pipe, or closed for
 *                        descriptors that are not open) to PROGRAM, then
 *                        tells how many came back */
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int read_number(const char* name) {
  FILE* f = fopen(name, "r");
  int n = 0;
  if (f) {
    if (fscanf(f, "%d", &n) != 1) n = 0;
    fclose(f);
  }
  return n;
}

static void write_number(const char* name, int n) {
  FILE* f = fopen(name, "w");
  fprintf(f, "%d\n", n);
  fclose(f);
}

/* Adds `delta` to the slots in use, under a lock shared by all clients. */
static void count(int delta, int tokens) {
  int lock = open("lock", O_RDWR | O_CREAT, 0600);
  flock(lock, LOCK_EX);
  int cur = read_number("cur") + delta;
  write_number("cur", cur);
  if (cur > read_number("max")) write_number("max", cur);
  if (tokens) write_number("taken", read_number("taken") + tokens);
  close(lock);
}

static void nap(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

/* The last --jobserver-auth= in MAKEFLAGS, as descriptors to read and write. */
static int open_pool(int* rfd, int* wfd) {
  const char* flags = getenv("MAKEFLAGS");
  const char* found = NULL;
  for (const char* p = flags; p && (p = strstr(p, "--jobserver-auth=")); ++p) found = p + 17;
  if (!found) return 0;
  if (strncmp(found, "fifo:", 5) == 0) {
    char path[4096];
    size_t n = strcspn(found + 5, " ");
    if (n >= sizeof path) return 0;
    memcpy(path, found + 5, n);
    path[n] = 0;
    *rfd = *wfd = open(path, O_RDWR);
    return *rfd >= 0;
  }
  return sscanf(found, "%d,%d", rfd, wfd) == 2 && fcntl(*rfd, F_GETFD) >= 0 && fcntl(*wfd, F_GETFD) >= 0;
}

/* One token if one is free now; never waits, so clients holding slots
 * cannot wait on each other. */
static int try_take(int rfd, char* byte) {
  struct pollfd p = {rfd, POLLIN, 0};
  if (poll(&p, 1, 0) != 1) return 0;
  int flags = fcntl(rfd, F_GETFL);
  fcntl(rfd, F_SETFL, flags | O_NONBLOCK);
  int got = read(rfd, byte, 1) == 1;
  fcntl(rfd, F_SETFL, flags);
  return got;
}

static int slot(int extra, int show) {
  int rfd = -1, wfd = -1;
  char bytes[64];
  int held = 0;
  count(1, 0);
  if (extra > 0 && open_pool(&rfd, &wfd)) {
    while (held < extra && held < 64 && try_take(rfd, &bytes[held])) {
      ++held;
      count(1, 1);
    }
  }
  if (show) printf("took %d\n", held);
  nap(150);
  count(-held, 0);
  for (int i = 0; i < held; ++i)
    if (write(wfd, &bytes[i], 1) != 1) return 1;
  count(-1, 0);
  return 0;
}

static int parent(const char* form, int n, char** command) {
  int rfd, wfd;
  char flags[4200];
  if (strcmp(form, "fifo") == 0) {
    char path[4096];
    if (!getcwd(path, sizeof path - 16)) return 1;
    strcat(path, "/pool.fifo");
    unlink(path);
    if (mkfifo(path, 0600) != 0) return 1;
    rfd = wfd = open(path, O_RDWR | O_CLOEXEC);
    snprintf(flags, sizeof flags, " -j --jobserver-auth=fifo:%s", path);
  } else {
    int ends[2];
    if (pipe(ends) != 0) return 1;
    rfd = ends[0];
    wfd = ends[1];
    snprintf(flags, sizeof flags, " -j --jobserver-auth=%d,%d", rfd, wfd);
  }
  for (int i = 0; i < n; ++i)
    if (write(wfd, &"ab"[i % 2], 1) != 1) return 1;
  setenv("MAKEFLAGS", flags, 1);
  fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    if (strcmp(form, "closed") == 0) {
      close(rfd);
      close(wfd);
    }
    execv(command[0], command);
    _exit(127);
  }
  int status;
  waitpid(child, &status, 0);
  int back = 0;
  char byte;
  fcntl(rfd, F_SETFL, O_NONBLOCK);
  while (read(rfd, &byte, 1) == 1) ++back;
  printf("exit %d, %d of %d tokens back\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, back, n);
  return 0;
}

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "slot") == 0) return slot(atoi(argv[2]), argc == 4);
  if (argc == 3 && strcmp(argv[1], "check") == 0) {
    int max = read_number("max"), limit = atoi(argv[2]);
    printf("%s %d, %s, now %d, tokens taken by clients: %s\n", max <= limit ? "at most" : "above", limit,
           max > 1 ? "side by side" : "one at a time", read_number("cur"),
           read_number("taken") > 0 ? "some" : "none");
    return 0;
  }
  if (argc >= 5 && strcmp(argv[1], "parent") == 0) return parent(argv[2], atoi(argv[3]), argv + 4);
  return 2;
}
